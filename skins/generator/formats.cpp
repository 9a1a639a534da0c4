/*
 * Turns generated skin content into file bytes: INI text, 24-bit BMP, PNG through Qt's image
 * writer, multi-size ICO, and mono 16-bit PCM WAV. Every multi-byte field in the hand-built
 * formats is written little-endian by putU16 and putU32. IniDoc keeps sections and keys in the
 * order they were first added, and looks names up without regard to case. writeFile creates any
 * missing parent folders and then writes the bytes.
 */
#include "skins/generator/formats.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace brev::skingen {

namespace {

void putU16(QByteArray& out, std::uint16_t v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void putU32(QByteArray& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((v >> shift) & 0xFF));
}

bool sameName(const std::string& a, const std::string& b)
{
    // The four-iterator form of std::equal returns false when the lengths differ, so a prefix does
    // not count as a match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Each char is cast to unsigned char first, because passing a negative char to tolower is
        // undefined.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// BITMAPINFOHEADER; an icon entry stores twice the height (XOR and AND masks).
void putInfoHeader(QByteArray& out, int width, int height, int bitsPerPixel, std::uint32_t imageBytes)
{
    putU32(out, 40);
    putU32(out, static_cast<std::uint32_t>(width));
    putU32(out, static_cast<std::uint32_t>(height));
    putU16(out, 1);
    putU16(out, static_cast<std::uint16_t>(bitsPerPixel));
    putU32(out, 0); // BI_RGB
    putU32(out, imageBytes);
    putU32(out, 2835); // 72 dpi
    putU32(out, 2835);
    putU32(out, 0);
    putU32(out, 0);
}

} // namespace

IniDoc::Section& IniDoc::Section::set(const std::string& key, const std::string& value)
{
    // Setting a key that already exists replaces its value but keeps the first spelling and
    // position, so a repeated set with different case yields one line.
    for (auto& entry : m_entries) {
        if (sameName(entry.first, key)) {
            entry.second = value;
            return *this;
        }
    }
    m_entries.emplace_back(key, value);
    // Returning the section lets calls chain, as in ini.section(...).set(...).set(...).
    return *this;
}

IniDoc::Section& IniDoc::section(const std::string& name)
{
    for (auto& s : m_sections)
        if (sameName(s.name(), name))
            return s;
    return m_sections.emplace_back(name);
}

QByteArray IniDoc::text() const
{
    QByteArray out;
    bool first = true;
    for (const auto& s : m_sections) {
        // Sections are separated by one blank line, with none after the last.
        if (!first)
            out.append('\n');
        first = false;
        out.append('[').append(s.name().c_str()).append("]\n");
        for (const auto& [key, value] : s.entries())
            out.append(key.c_str()).append('=').append(value.c_str()).append('\n');
    }
    return out;
}

QByteArray encodeBmp24(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    // BMP rows are padded to a multiple of 4 bytes; e.g. width 25 gives 75 bytes, rounded up to
    // 76, so one padding byte per row.
    const int stride = (w * 3 + 3) & ~3;
    const auto pixelBytes = static_cast<std::uint32_t>(stride * h);

    QByteArray out;
    out.reserve(54 + static_cast<int>(pixelBytes));
    out.append("BM");
    // 54 is the 14-byte file header plus the 40-byte info header; the pixel data follows directly.
    putU32(out, 54 + pixelBytes);
    putU32(out, 0);
    putU32(out, 54);
    putInfoHeader(out, w, h, 24, pixelBytes);
    // Rows are written bottom-up in blue, green, red order, as a positive-height BMP stores them.
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(static_cast<char>(qBlue(line[x])));
            out.append(static_cast<char>(qGreen(line[x])));
            out.append(static_cast<char>(qRed(line[x])));
        }
        for (int pad = w * 3; pad < stride; ++pad)
            out.append('\0');
    }
    return out;
}

QByteArray encodePng(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(40); // for PNG: zlib level 5, lossless as always
    // Converting to ARGB32 means the PNG receives unpremultiplied colour whatever format the
    // source image used.
    QImage clean = image.convertToFormat(QImage::Format_ARGB32);
    clean.setDotsPerMeterX(2835);
    clean.setDotsPerMeterY(2835);
    writer.write(clean);
    return out;
}

QByteArray encodeIco(const std::vector<QImage>& pictures)
{
    std::vector<QByteArray> entries;
    for (const QImage& picture : pictures) {
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        const int w = argb.width();
        const int h = argb.height();
        // Each mask row holds one bit per pixel, padded to 32 bits; e.g. width 16 gives 4 bytes
        // and width 33 gives 8.
        const int maskStride = ((w + 31) / 32) * 4;
        QByteArray dib;
        putInfoHeader(dib, w, h * 2, 32, static_cast<std::uint32_t>(w * h * 4 + maskStride * h));
        for (int y = h - 1; y >= 0; --y) {
            const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                dib.append(static_cast<char>(qBlue(line[x])));
                dib.append(static_cast<char>(qGreen(line[x])));
                dib.append(static_cast<char>(qRed(line[x])));
                dib.append(static_cast<char>(qAlpha(line[x])));
            }
        }
        // AND mask: set where the pixel is fully transparent, for readers that ignore alpha.
        for (int y = h - 1; y >= 0; --y) {
            const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            QByteArray row(maskStride, '\0');
            for (int x = 0; x < w; ++x)
                if (qAlpha(line[x]) == 0)
                    row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            dib.append(row);
        }
        entries.push_back(dib);
    }

    QByteArray out;
    putU16(out, 0);
    putU16(out, 1); // icon
    putU16(out, static_cast<std::uint16_t>(entries.size()));
    // The first image follows the 6-byte header and one 16-byte directory entry per picture; each
    // later offset adds the size of the entries before it.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int w = pictures[i].width();
        const int h = pictures[i].height();
        // The directory stores width and height in one byte each, so 256 and larger are written as
        // 0.
        out.append(static_cast<char>(w >= 256 ? 0 : w));
        out.append(static_cast<char>(h >= 256 ? 0 : h));
        out.append('\0'); // no palette
        out.append('\0');
        putU16(out, 1);  // planes
        putU16(out, 32); // bits per pixel
        putU32(out, static_cast<std::uint32_t>(entries[i].size()));
        putU32(out, offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const auto& e : entries)
        out.append(e);
    return out;
}

QByteArray encodeWav(const std::vector<std::int16_t>& samples, int sampleRate)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    QByteArray out;
    out.append("RIFF");
    // The RIFF size counts everything after this field: "WAVE", the 24-byte fmt chunk and the
    // 8-byte data header make 36, plus the samples.
    putU32(out, 36 + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    putU32(out, 16);
    putU16(out, 1); // PCM
    putU16(out, 1); // mono
    putU32(out, static_cast<std::uint32_t>(sampleRate));
    // Byte rate and block align follow from mono 16-bit: two bytes per sample frame.
    putU32(out, static_cast<std::uint32_t>(sampleRate * 2));
    putU16(out, 2);
    putU16(out, 16);
    out.append("data");
    putU32(out, dataBytes);
    for (std::int16_t s : samples)
        putU16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool writeFile(const std::filesystem::path& path, const QByteArray& bytes)
{
    std::error_code ec;
    // A failure to create the folders is not reported here; it shows up when the file below fails
    // to open.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(bytes.constData(), bytes.size());
    // The result reflects the stream state after the write, so a failed or short write returns
    // false.
    return static_cast<bool>(file);
}

} // namespace brev::skingen
