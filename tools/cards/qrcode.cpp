// velmira-qrcode: the application's QR code as a picture, drawn with libqrencode.
//
//   velmira-qrcode --text TEXT --out FILE.png [--module PX] [--margin MODULES] [--color RRGGBB]
//
// Dark modules in the colour (default a deep green-black) on an opaque white plate with
// a quiet zone of `margin` modules (default 2) around the symbol; error correction
// level M. The same text always gives the same bytes.
#include <qrencode.h>

#include <cstdio>
#include <string>

#include "engine/image/image.h"

int main(int argc, char** argv) {
    std::string text, out;
    int module = 2, margin = 2;
    unsigned long ink = 0x1d3300;
    for (int k = 1; k + 1 < argc; k += 2) {
        std::string a = argv[k], v = argv[k + 1];
        if (a == "--text") text = v;
        else if (a == "--out") out = v;
        else if (a == "--module") module = std::stoi(v);
        else if (a == "--margin") margin = std::stoi(v);
        else if (a == "--color") ink = std::stoul(v, nullptr, 16);
        else { std::fprintf(stderr, "velmira-qrcode: unknown option %s\n", a.c_str()); return 2; }
    }
    if (text.empty() || out.empty() || module < 1 || margin < 0) {
        std::fprintf(stderr, "usage: velmira-qrcode --text TEXT --out FILE.png [--module PX] [--margin MODULES]\n");
        return 2;
    }
    QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
    if (!code) {
        std::fprintf(stderr, "velmira-qrcode: cannot encode '%s'\n", text.c_str());
        return 1;
    }
    const int modules = code->width + 2 * margin;
    ve::Image picture(modules * module, modules * module);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            int mx = x / module - margin, my = y / module - margin;
            bool dark = mx >= 0 && my >= 0 && mx < code->width && my < code->width &&
                        (code->data[my * code->width + mx] & 1);
            uint8_t* p = picture.pixel(x, y);
            p[0] = dark ? uint8_t(ink >> 16) : 255;
            p[1] = dark ? uint8_t(ink >> 8) : 255;
            p[2] = dark ? uint8_t(ink) : 255;
            p[3] = 255;
        }
    QRcode_free(code);
    std::string why;
    if (!picture.savePng(out, &why)) {
        std::fprintf(stderr, "velmira-qrcode: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
