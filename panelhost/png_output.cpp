// PNG encoding with WIC: a 24-bit blue-green-red frame written to a file stream.
#include "panelhost/png_output.h"

#include <windows.h>
#include <wincodec.h>

#include <vector>

#include "panelhost/failure.h"

namespace {

// Writes an Image to a PNG file, enlarged by an integer scale. Each source pixel becomes a
// scale-by-scale block in a padded 24-bit blue-green-red buffer. That buffer goes to WIC through a
// factory, a file stream, an encoder and one frame, created and started in that order. Released
// holds each COM pointer and releases it when WritePng returns, whether at the end or at an early
// failure. Each failure puts Hresult's text into *error and returns false.
template <typename T>
struct Released {
    T* pointer = nullptr;
    ~Released() {
        if (pointer) pointer->Release();
    }
    // Hands out the address of the held pointer, so creation calls such as CoCreateInstance or
    // CreateStream fill it in place.
    T** operator&() { return &pointer; }
    T* operator->() const { return pointer; }
};

// What failed, in words: the system's text for the result where it has one, and the code.
std::string Hresult(const std::string& what, HRESULT result) {
    std::string reason = SystemText(static_cast<unsigned long>(result));
    if (reason.empty()) reason = "the system gives no reason";
    char code[32];
    // The result as eight upper-case hex digits, appended after the reason.
    wsprintfA(code, " (HRESULT 0x%08lX)", static_cast<unsigned long>(result));
    return what + " failed: " + reason + code;
}

}  // namespace

bool WritePng(const std::string& path, const Image& image, int scale, std::string* error) {
    const UINT width = static_cast<UINT>(image.width * scale), height = static_cast<UINT>(image.height * scale);
    // Rounds each row's 3 * width bytes up to a multiple of 4: a width of 10 gives 30 bytes,
    // padded to 32.
    const UINT stride = (width * 3 + 3) & ~3u;
    std::vector<BYTE> rows(static_cast<size_t>(stride) * height, 0);
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) {
            // Integer division maps back to the source pixel: with scale 4, output x 0 to 3 all
            // read source x 0.
            uint32_t pixel = image.At(static_cast<int>(x) / scale, static_cast<int>(y) / scale);
            BYTE* out = &rows[static_cast<size_t>(y) * stride + x * 3];
            out[0] = static_cast<BYTE>(pixel);        // blue
            out[1] = static_cast<BYTE>(pixel >> 8);   // green
            out[2] = static_cast<BYTE>(pixel >> 16);  // red
        }

    std::vector<wchar_t> widePath(path.size() + 1);
    // InitializeFromFilename takes a wide path, so the path is converted with the ANSI code page.
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath.data(), static_cast<int>(widePath.size()));

    Released<IWICImagingFactory> factory;
    Released<IWICStream> stream;
    Released<IWICBitmapEncoder> encoder;
    Released<IWICBitmapFrameEncode> frame;
    // SetPixelFormat may replace this with the nearest format the encoder supports, hence the
    // check after it.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    HRESULT result;
    if (FAILED(result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))))
        return *error = Hresult("creating the WIC imaging factory", result), false;
    if (FAILED(result = factory->CreateStream(&stream))) return *error = Hresult("creating a WIC stream", result), false;
    if (FAILED(result = stream->InitializeFromFilename(widePath.data(), GENERIC_WRITE)))
        return *error = Hresult("opening '" + path + "' for writing", result), false;
    if (FAILED(result = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)))
        return *error = Hresult("creating the PNG encoder", result), false;
    if (FAILED(result = encoder->Initialize(stream.pointer, WICBitmapEncoderNoCache)))
        return *error = Hresult("starting the PNG encoder", result), false;
    if (FAILED(result = encoder->CreateNewFrame(&frame, nullptr))) return *error = Hresult("adding a frame to the PNG", result), false;
    // No encoder options are passed.
    if (FAILED(result = frame->Initialize(nullptr))) return *error = Hresult("starting the PNG frame", result), false;
    if (FAILED(result = frame->SetSize(width, height))) return *error = Hresult("setting the PNG frame's size", result), false;
    if (FAILED(result = frame->SetPixelFormat(&format))) return *error = Hresult("setting the PNG frame's pixel format", result), false;
    if (!IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        return *error = "the PNG encoder does not take 24-bit pixels", false;
    if (FAILED(result = frame->WritePixels(height, stride, static_cast<UINT>(rows.size()), rows.data())))
        return *error = Hresult("writing the PNG frame's pixels", result), false;
    // The frame is committed before the encoder, whose commit finishes the file.
    if (FAILED(result = frame->Commit())) return *error = Hresult("committing the PNG frame", result), false;
    if (FAILED(result = encoder->Commit())) return *error = Hresult("committing the PNG file", result), false;
    return true;
}
