// The window procedure only notes the pilot's clicks and keys and shows the cursor the loop chose;
// the loop around it makes every call into the gauge and every read of its data (the mouse map,
// for the cursor), so that each runs as a guarded call of the host (gauge_call.h) and never from
// inside a window procedure, where a fault could be swallowed by the system.
#include "panelhost/panel_window.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <string>

#include "panelhost/aircraft.h"
#include "panelhost/failure.h"
#include "panelhost/gauge_actions.h"
#include "panelhost/gauge_call.h"
#include "panelhost/gdi_canvas.h"
#include "panelhost/host_state.h"
#include "panelhost/hot_spot_cursors.h"
#include "panelhost/readout.h"
#include "panelhost/selected_airport.h"
#include "stand_in_host/button_names.h"

namespace {

constexpr DWORD RefreshMilliseconds = 55;  // the simulator refreshes its gauges about 18 times a second
constexpr int StatusLineHeight = 18;
constexpr int StatusLines = 2;
constexpr double TurnStep = 5;   // degrees a key press turns
constexpr double SpeedStep = 10; // knots a key press adds or takes away

struct PilotInput {
    bool click;        // else a key
    int x, y;          // click: face pixel
    WPARAM key;        // key: virtual-key code
};

struct Window {
    HWND handle = nullptr;
    int scale = 4;
    int faceWidth = 0, faceHeight = 0;
    std::deque<PilotInput> inputs;
    bool closing = false;
    Aircraft aircraft{};
    HCURSOR cursor = nullptr;  // for the face pixel under the pointer; the window procedure shows it
};

Window TheWindow;

// The face pixel under a point of the client area; false outside the face.
bool FacePixelAt(int clientX, int clientY, int* x, int* y) {
    if (clientX < 0 || clientY < 0) return false;
    *x = clientX / TheWindow.scale;
    *y = clientY / TheWindow.scale;
    return *x < TheWindow.faceWidth && *y < TheWindow.faceHeight;
}

std::string StatusText(const Aircraft& aircraft) {
    char text[128];
    std::snprintf(text, sizeof text, "%.4f%c %.4f%c   heading %03.0f   %.0f knots", std::fabs(aircraft.latitude),
                  aircraft.latitude < 0 ? 'S' : 'N', std::fabs(aircraft.longitude), aircraft.longitude < 0 ? 'W' : 'E',
                  std::floor(aircraft.heading), aircraft.groundSpeed);
    return text;
}

void Paint(HWND handle) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(handle, &paint);
    const Image& frame = Host().frame;
    if (frame.width > 0) {
        const BITMAPINFO info = TopDownBitmapInfo(frame.width, frame.height);
        SetStretchBltMode(dc, COLORONCOLOR);  // each face pixel a square, as in the 4x snapshots
        StretchDIBits(dc, 0, 0, frame.width * TheWindow.scale, frame.height * TheWindow.scale, 0, 0, frame.width,
                      frame.height, frame.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
    RECT status{0, TheWindow.faceHeight * TheWindow.scale, TheWindow.faceWidth * TheWindow.scale,
                TheWindow.faceHeight * TheWindow.scale + StatusLines * StatusLineHeight};
    FillRect(dc, &status, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0xE0, 0xE0, 0xE0));
    const std::string lines[StatusLines] = {StatusText(TheWindow.aircraft),
                                            "Left/Right turn   Up/Down speed   J jump to airport   Esc close"};
    for (int line = 0; line < StatusLines; ++line)
        TextOutA(dc, 4, status.top + 2 + line * StatusLineHeight, lines[line].c_str(), static_cast<int>(lines[line].size()));
    EndPaint(handle, &paint);
}

LRESULT CALLBACK WindowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: {
        int x, y;
        if (FacePixelAt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), &x, &y))
            TheWindow.inputs.push_back({true, x, y, 0});
        return 0;
    }
    case WM_KEYDOWN:
        TheWindow.inputs.push_back({false, 0, 0, wParam});
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(TheWindow.cursor != nullptr ? TheWindow.cursor : CursorForNumber(-1));
            return TRUE;
        }
        break;
    case WM_PAINT:
        Paint(handle);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint covers the whole client area
    case WM_CLOSE:
        TheWindow.closing = true;
        return 0;
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

// Under Wine the window needs an X display; Wine hands the Unix environment to the program.
bool WineWithoutDisplay() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr) return false;
    char value[8];
    return GetEnvironmentVariableA("DISPLAY", value, sizeof value) == 0 &&
           GetEnvironmentVariableA("WAYLAND_DISPLAY", value, sizeof value) == 0;
}

[[noreturn]] void NoDisplayAvailable(const std::string& why) {
    Fail(NoDisplay, "cannot open the panel window: " + why +
                        " (under Wine, start it on an X display, for example through xvfb-run)");
}

HWND OpenWindow(const std::string& title) {
    if (WineWithoutDisplay()) NoDisplayAvailable("no display is available (DISPLAY is not set)");
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "QuorinPanelWindow";
    if (RegisterClassA(&windowClass) == 0) NoDisplayAvailable(SystemText(GetLastError()));
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, TheWindow.faceWidth * TheWindow.scale,
               TheWindow.faceHeight * TheWindow.scale + StatusLines * StatusLineHeight};
    AdjustWindowRect(&frame, style, FALSE);
    HWND handle = CreateWindowExA(0, windowClass.lpszClassName, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    if (handle == nullptr) NoDisplayAvailable(SystemText(GetLastError()));
    ShowWindow(handle, SW_SHOWNORMAL);
    UpdateWindow(handle);
    return handle;
}

// The keys the window answers, by name for the readouts.
const char* KeyName(WPARAM key) {
    switch (key) {
    case VK_LEFT: return "Left";
    case VK_RIGHT: return "Right";
    case VK_UP: return "Up";
    case VK_DOWN: return "Down";
    case 'J': return "J";
    case VK_ESCAPE: return "Esc";
    default: return nullptr;
    }
}

// Puts the aircraft onto the airport whose number the face shows; returns the readout's note.
std::string JumpToSelectedAirport(const GaugeModule& module) {
    AirportPosition airport;
    if (!SelectedAirport(&airport)) return "no waypoint number on the face; the aircraft stays";
    TheWindow.aircraft.latitude = airport.latitude;
    TheWindow.aircraft.longitude = airport.longitude;
    PutAircraftIntoVariables(TheWindow.aircraft);
    PanelCycle(module);
    return "jumped onto waypoint " + std::to_string(airport.number) + ", " + StatusText(TheWindow.aircraft);
}

// A click or a key: names it in *command ("" for a key the window does not answer) and returns
// the readout's note.
std::string Handle(const GaugeModule& module, const PilotInput& input, int step, std::string* command) {
    const char* key = input.click ? nullptr : KeyName(input.key);
    if (input.click) *command = "window click " + std::to_string(input.x) + "," + std::to_string(input.y);
    else if (key != nullptr) *command = std::string("window key ") + key;
    else return "";
    SetSessionStep("step " + std::to_string(step) + ", " + *command);
    if (input.click) {
        std::string note = ClickAt(input.x, input.y, 1);
        PanelCycle(module);
        return note;
    }
    Aircraft& aircraft = TheWindow.aircraft;
    switch (input.key) {
    case VK_LEFT: Turn(aircraft, -TurnStep); break;
    case VK_RIGHT: Turn(aircraft, TurnStep); break;
    case VK_UP: ChangeSpeed(aircraft, SpeedStep); break;
    case VK_DOWN: ChangeSpeed(aircraft, -SpeedStep); break;
    case 'J': return JumpToSelectedAirport(module);
    case VK_ESCAPE: TheWindow.closing = true; return "closing the window";
    }
    return StatusText(aircraft);
}

// The cursor of the hot spot under the pointer, from the gauge's mouse map: read here in the loop,
// not in the window procedure, and shown at once if the pointer is over the client area.
void FollowPointer() {
    POINT point;
    GetCursorPos(&point);
    const bool overWindow = WindowFromPoint(point) == TheWindow.handle;
    ScreenToClient(TheWindow.handle, &point);
    int x, y;
    const MouseRect* spot = FacePixelAt(point.x, point.y, &x, &y) ? HotSpotAt(x, y) : nullptr;
    const HCURSOR cursor = CursorForNumber(spot ? spot->cursor : -1);
    if (cursor == TheWindow.cursor) return;
    TheWindow.cursor = cursor;
    RECT client;
    GetClientRect(TheWindow.handle, &client);
    if (overWindow && PtInRect(&client, point)) SetCursor(cursor);
}

// Where the named buttons are, from the mouse map the gauge registered: "; buttons at face
// pixels power 10,95, ..." (the window's clicks land wherever the pilot clicks).
std::string ButtonsNote() {
    if (!Host().mouseMapRegistered) return "";
    return "; buttons at face pixels " + DescribeButtons(Host().mouseMap, [](const MouseRect& spot) {
        const FacePixel middle = MiddleOf(spot);
        return std::to_string(middle.x) + "," + std::to_string(middle.y);
    });
}

}  // namespace

int RunPanelWindow(const GaugeModule& module, const WindowOptions& options, int step) {
    TheWindow.scale = options.scale;
    TheWindow.aircraft = AircraftInVariables(options.groundSpeed);
    SetSessionStep("step " + std::to_string(step) + ", window");
    PanelCycle(module);
    TheWindow.faceWidth = std::max(Host().frame.width, 1);
    TheWindow.faceHeight = std::max(Host().frame.height, 1);
    TheWindow.handle = OpenWindow("panelhost - " + std::string(module.gauge->name, strnlen(module.gauge->name, 8)));

    POINT origin{0, 0};
    ClientToScreen(TheWindow.handle, &origin);
    PrintReadout(step++, "window", "opened, client area at screen " + std::to_string(origin.x) + "," +
                                       std::to_string(origin.y) + ", scale " + std::to_string(TheWindow.scale) +
                                       ButtonsNote());

    DWORD lastFlight = GetTickCount();
    while (!TheWindow.closing) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) TheWindow.closing = true;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        while (!TheWindow.inputs.empty() && !TheWindow.closing) {
            const PilotInput input = TheWindow.inputs.front();
            TheWindow.inputs.pop_front();
            std::string command;
            const std::string note = Handle(module, input, step, &command);
            if (!command.empty()) PrintReadout(step++, command, note);
            InvalidateRect(TheWindow.handle, nullptr, FALSE);
        }
        FollowPointer();
        const DWORD now = GetTickCount();
        if (now - lastFlight >= RefreshMilliseconds) {
            // A slow machine flies the time it lost, but never more than a second in one step.
            Fly(TheWindow.aircraft, std::min((now - lastFlight) / 1000.0, 1.0));
            lastFlight = now;
            PutAircraftIntoVariables(TheWindow.aircraft);
            SetSessionStep("step " + std::to_string(step) + ", window refresh");
            PanelCycle(module);
            InvalidateRect(TheWindow.handle, nullptr, FALSE);
        }
        const DWORD untilNext = RefreshMilliseconds - std::min<DWORD>(GetTickCount() - lastFlight, RefreshMilliseconds);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, untilNext, QS_ALLINPUT);
    }
    DestroyWindow(TheWindow.handle);
    SetSessionStep("step " + std::to_string(step) + ", window closed");
    return step;
}
