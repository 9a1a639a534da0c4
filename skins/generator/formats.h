#pragma once
// File writers for everything the shipped skins contain. Each writer produces
// the same bytes for the same input: no timestamps, no host-dependent fields.

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace brev::skingen {

// An INI document that keeps sections and keys in the order they were set.
class IniDoc {
public:
    class Section {
    public:
        explicit Section(std::string name) : m_name(std::move(name)) {}
        Section& set(const std::string& key, const std::string& value);
        Section& set(const std::string& key, int value) { return set(key, std::to_string(value)); }
        const std::string& name() const { return m_name; }
        const std::vector<std::pair<std::string, std::string>>& entries() const { return m_entries; }

    private:
        std::string m_name;
        std::vector<std::pair<std::string, std::string>> m_entries;
    };

    // The section of that name, created at the end when it does not exist yet.
    Section& section(const std::string& name);
    QByteArray text() const;

private:
    std::vector<Section> m_sections;
};

// 24-bit uncompressed Windows bitmap, bottom-up rows: what a bitmap loader
// for LoadImage-style files expects. Alpha is dropped.
QByteArray encodeBmp24(const QImage& image);

// PNG through Qt's writer with no text chunks.
QByteArray encodePng(const QImage& image);

// Windows icon container holding one 32-bit DIB entry (with its AND mask) per
// picture, in the order given.
QByteArray encodeIco(const std::vector<QImage>& pictures);

// 16-bit PCM mono RIFF/WAVE.
QByteArray encodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

// Writes bytes to a file, creating its folders. Returns false on failure.
bool writeFile(const std::filesystem::path& path, const QByteArray& bytes);

} // namespace brev::skingen
