/*
 * Loads an icon resource at the system's large-icon size and turns its colour bitmap into a
 * top-down RGBA image, or gives a reason string when a step fails. IconHandles and MemoryDc free
 * the icon, its bitmaps and the drawing context on every return. The bitmap is read as 32-bit
 * BGRA; when every_alpha_is_zero holds, the mask bitmap is read too and passed to
 * take_alpha_from_mask, and swap_red_and_blue runs last.
 */
#include "platform/windows/window_icon.h"

#include "platform/windows/icon_pixels.h"

namespace tomiza::platform::windows {
namespace {

// Owns what GetIconInfo and LoadImageW hand out, so every early return frees them.
struct IconHandles {
    HICON icon = nullptr;
    ICONINFO info{};
    ~IconHandles() {
        if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
        if (icon != nullptr) DestroyIcon(icon);
    }
};

// The context is made on construction and may be null, which the caller checks before use.
struct MemoryDc {
    HDC dc = CreateCompatibleDC(nullptr);
    ~MemoryDc() {
        if (dc != nullptr) DeleteDC(dc);
    }
};

// Top-down 32-bit pixels of a bitmap, or nullopt when the system cannot read it.
std::optional<std::vector<std::uint8_t>> read_bgra(HDC dc, HBITMAP bitmap, int width, int height) {
    BITMAPINFO request{};
    request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    request.bmiHeader.biWidth = width;
    request.bmiHeader.biHeight = -height;  // negative: first row is the top one
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    request.bmiHeader.biCompression = BI_RGB;
    // Sizes are widened before multiplying so the byte count cannot overflow int; a 32×32 icon
    // needs 32 * 32 * 4 = 4096 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &request, DIB_RGB_COLORS);
    // Fewer rows than requested, or zero on failure, discard the whole read.
    if (rows != height) return std::nullopt;
    return pixels;
}

int large_icon_metric(int index) {
    const int value = GetSystemMetrics(index);
    // GetSystemMetrics gives 0 when it fails, so any value below 1 becomes 32.
    return value < 1 ? 32 : value;
}

}  // namespace

IconLoadResult load_icon_image(HMODULE module, WORD resource_id) {
    const int width = large_icon_metric(SM_CXICON);
    const int height = large_icon_metric(SM_CYICON);

    IconHandles handles;
    handles.icon = static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(resource_id), IMAGE_ICON, width, height, LR_DEFAULTCOLOR));
    if (handles.icon == nullptr) return {std::nullopt, "the icon resource could not be loaded"};
    if (!GetIconInfo(handles.icon, &handles.info)) return {std::nullopt, "the icon could not be read"};
    // Without a colour bitmap the icon is described only by its mask.
    if (handles.info.hbmColor == nullptr) return {std::nullopt, "monochrome icons are not supported"};

    MemoryDc memory;
    if (memory.dc == nullptr) return {std::nullopt, "no drawing context for the icon"};
    auto pixels = read_bgra(memory.dc, handles.info.hbmColor, width, height);
    if (!pixels) return {std::nullopt, "the icon's colour bitmap could not be read"};
    if (every_alpha_is_zero(*pixels)) {
        // With no mask handle the result is nullopt, which the next check reports as a failure.
        const auto mask = handles.info.hbmMask != nullptr
                              ? read_bgra(memory.dc, handles.info.hbmMask, width, height)
                              : std::nullopt;
        if (!mask) return {std::nullopt, "the icon's mask could not be read"};
        take_alpha_from_mask(*pixels, *mask);
    }
    swap_red_and_blue(*pixels);
    // An empty error string goes with a present image.
    return {RgbaImage{width, height, std::move(*pixels)}, {}};
}

IconLoadResult load_default_window_icon() {
    return load_icon_image(GetModuleHandleW(nullptr), default_icon_resource_id);
}

}  // namespace tomiza::platform::windows
