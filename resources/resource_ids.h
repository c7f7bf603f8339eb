// The ids of the gauge's bitmap resources, for the resource script (resources/quorin.rc) and the
// element records alike. The sprite's window lies three ids above its texture, where the host
// looks for it.
#pragma once
#define BACKGROUND_BITMAP_ID 0x1000
#define NEEDLE_BITMAP_ID 0x3000
#define DIAL_BITMAP_ID 0x3003
