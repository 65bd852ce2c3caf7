// Build-time tool: draws the application icon (no artwork files needed) and writes the bundle's
// icon files into the given folder: 32x32.png, 128x128.png, 128x128@2x.png and icon.ico.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <vector>

namespace {

// A rounded square in the brand's violet-to-cyan gradient with a white "T" and a sound arc.
QImage draw_icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    QLinearGradient gradient(0, 0, s, s);
    gradient.setColorAt(0.0, QColor(0x7c, 0x3a, 0xed));
    gradient.setColorAt(1.0, QColor(0x06, 0xb6, 0xd4));
    QPainterPath body;
    body.addRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.22, s * 0.22);
    painter.fillPath(body, gradient);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(s * 0.22, s * 0.24, s * 0.44, s * 0.12), s * 0.04, s * 0.04);
    painter.drawRoundedRect(QRectF(s * 0.38, s * 0.24, s * 0.12, s * 0.52), s * 0.04, s * 0.04);

    QPen arc(Qt::white);
    arc.setWidthF(s * 0.07);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(s * 0.50, s * 0.40, s * 0.26, s * 0.30), -60 * 16, 120 * 16);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray png_bytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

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
    put_u16(out, 0);
    put_u16(out, 1);
    put_u16(out, static_cast<unsigned>(sizes.size()));
    unsigned offset = 6 + 16 * static_cast<unsigned>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const unsigned dimension = sizes[i] >= 256 ? 0 : static_cast<unsigned>(sizes[i]);
        out.append(static_cast<char>(dimension));
        out.append(static_cast<char>(dimension));
        out.append('\0');  // no palette
        out.append('\0');
        put_u16(out, 1);   // planes
        put_u16(out, 32);  // bits per pixel
        put_u32(out, static_cast<unsigned>(images[i].size()));
        put_u32(out, offset);
        offset += static_cast<unsigned>(images[i].size());
    }
    for (const auto& image : images) out.append(image);
    return out;
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tomiza_icon_maker <output folder>\n");
        return 1;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral(".")) || !write(dir.filePath(QStringLiteral("32x32.png")), png_bytes(draw_icon(32))) ||
        !write(dir.filePath(QStringLiteral("128x128.png")), png_bytes(draw_icon(128))) ||
        !write(dir.filePath(QStringLiteral("128x128@2x.png")), png_bytes(draw_icon(256))) ||
        !write(dir.filePath(QStringLiteral("icon.ico")), ico_bytes({16, 24, 32, 48, 64, 256}))) {
        std::fprintf(stderr, "tomiza_icon_maker: cannot write the icons into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
