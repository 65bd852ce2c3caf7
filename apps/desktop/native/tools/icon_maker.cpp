// Build-time tool: draws the application icon (no artwork files needed) and writes the bundle's
// icon files into the given folder: 32x32.png, 128x128.png, 128x128@2x.png and icon.ico.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "brand_icon.h"

namespace {

// The shared drawing, wrapped for Qt's image writers.
QImage draw_icon(int size) {
    // The pixels come as size × size × 4 bytes, top row first, in the RGBA byte order that
    // Format_RGBA8888 uses, so each row copies straight across.
    const std::vector<std::uint8_t> pixels = tomiza::brand::draw_icon_rgba(size);
    QImage image(size, size, QImage::Format_RGBA8888);
    const auto row_bytes = static_cast<std::size_t>(size) * 4;
    for (int y = 0; y < size; ++y) {
        // The copy goes one scan line at a time rather than as one block, since QImage decides its
        // own row stride.
        std::memcpy(image.scanLine(y), pixels.data() + static_cast<std::size_t>(y) * row_bytes, row_bytes);
    }
    return image;
}

QByteArray png_bytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Little-endian, as the icon file format requires.
void put_u16(QByteArray& out, unsigned value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

void put_u32(QByteArray& out, unsigned value) {
    put_u16(out, value & 0xffff);
    put_u16(out, value >> 16);
}

// An icon container whose images are PNG streams, 32 bits per pixel each.
QByteArray ico_bytes(const std::vector<int>& sizes) {
    std::vector<QByteArray> images;
    for (int size : sizes) images.push_back(png_bytes(draw_icon(size)));
    QByteArray out;
    // The icon directory header is a reserved 0, type 1 (icon) and the image count.
    put_u16(out, 0);
    put_u16(out, 1);
    put_u16(out, static_cast<unsigned>(sizes.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image; six sizes put the
    // first PNG at byte 102.
    unsigned offset = 6 + 16 * static_cast<unsigned>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Width and height are single bytes, and the format writes 256 as 0.
        const unsigned dimension = sizes[i] >= 256 ? 0 : static_cast<unsigned>(sizes[i]);
        out.append(static_cast<char>(dimension));
        out.append(static_cast<char>(dimension));
        out.append('\0');  // no palette
        out.append('\0');
        put_u16(out, 1);   // planes
        put_u16(out, 32);  // bits per pixel
        // Each entry gives its PNG's length and start. offset then advances by that length, so the
        // images follow one another in size order.
        put_u32(out, static_cast<unsigned>(images[i].size()));
        put_u32(out, offset);
        offset += static_cast<unsigned>(images[i].size());
    }
    for (const auto& image : images) out.append(image);
    return out;
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tomiza_icon_maker <output folder>\n");
        return 1;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the folder and any parents. The || chain stops at the first failure,
    // leaving any files already written in place.
    if (!dir.mkpath(QStringLiteral(".")) || !write(dir.filePath(QStringLiteral("32x32.png")), png_bytes(draw_icon(32))) ||
        !write(dir.filePath(QStringLiteral("128x128.png")), png_bytes(draw_icon(128))) ||
        !write(dir.filePath(QStringLiteral("128x128@2x.png")), png_bytes(draw_icon(256))) ||
        !write(dir.filePath(QStringLiteral("icon.ico")), ico_bytes({16, 24, 32, 48, 64, 256}))) {
        std::fprintf(stderr, "tomiza_icon_maker: cannot write the icons into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
