#ifdef BLOOMLIGHT_GAME_BINARY
#include "tests/e2e/ScreenGrab.h"

// Xlib's macros (None, Status, Bool...) stay in this file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace e2e {
namespace {

// A refused request (a window gone, a bad size) is reported by the call's
// result; the default handler would end the test program instead.
int IgnoreRequestError(Display*, XErrorEvent*) { return 0; }

// Bits a channel mask keeps, as a shift and the channel's top value.
struct Channel {
    int shift = 0;
    unsigned long top = 0;
    explicit Channel(unsigned long mask) {
        if (mask == 0) return;
        while ((mask & 1) == 0) mask >>= 1, ++shift;
        top = mask;
    }
    unsigned char Of(unsigned long pixel, unsigned long mask) const {
        return top ? static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / top) : 0;
    }
};

Image ToRgb(XImage& x) {
    Image image;
    image.width = x.width;
    image.height = x.height;
    image.rgb.resize(static_cast<size_t>(x.width) * x.height * 3);
    unsigned char* out = image.rgb.data();
    if (x.bits_per_pixel == 32 && x.byte_order == LSBFirst && x.red_mask == 0xff0000 && x.green_mask == 0xff00 &&
        x.blue_mask == 0xff) {
        // The usual 24-bit screen, stored B, G, R, X: polled often, so kept quick.
        for (int y = 0; y < x.height; ++y) {
            const auto* p = reinterpret_cast<const unsigned char*>(x.data) + static_cast<size_t>(y) * x.bytes_per_line;
            for (int i = 0; i < x.width; ++i, p += 4, out += 3) {
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
            }
        }
        return image;
    }
    const Channel red(x.red_mask), green(x.green_mask), blue(x.blue_mask);
    for (int y = 0; y < x.height; ++y)
        for (int i = 0; i < x.width; ++i, out += 3) {
            const unsigned long pixel = XGetPixel(&x, i, y);
            out[0] = red.Of(pixel, x.red_mask);
            out[1] = green.Of(pixel, x.green_mask);
            out[2] = blue.Of(pixel, x.blue_mask);
        }
    return image;
}

}  // namespace

std::optional<Image> GrabScreen(const std::string& display) {
    XSetErrorHandler(IgnoreRequestError);
    // A connection of its own each time: a server that has gone away then
    // only fails the opening, never a call on an open connection.
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(display.c_str()), XCloseDisplay);
    if (!connection) return std::nullopt;
    Display* d = connection.get();
    const Window root = DefaultRootWindow(d);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, root, &attributes) || attributes.width <= 0 || attributes.height <= 0)
        return std::nullopt;
    XImage* picture = XGetImage(d, root, 0, 0, static_cast<unsigned>(attributes.width),
                                static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!picture) return std::nullopt;
    Image image = ToRgb(*picture);
    XDestroyImage(picture);
    return image;
}

}  // namespace e2e
#endif
