#pragma once
// CIni: typed access to one INI file through the profile functions.
//
// There is no cache: every read goes to the file and every write goes to the
// file at once, which is how the programs of the suite share their settings.
// Reads never fail; a missing file, section or key, or a null section or key
// name, yields the default. Writes return TRUE when the file now holds what
// was asked; a null section or key returns FALSE and writes nothing.
//
// An object without a file name reads defaults and refuses every write
// (FALSE). The agent makes its settings store without a name when the
// settings file does not exist at start; writing to some invented place
// instead would hide settings from the other programs, which look only at
// the real file.
//
// Numbers are decimal text unless a base of 2, 8 or 16 is asked for; numeric
// reads look only at the first 64 bytes of a value, numeric writes refuse
// text longer than that field. Double-null lists returned in a caller's
// buffer end with two zero bytes even when cut to fit.

#include <string>
#include <vector>

#include "platform/win/types.h"

namespace brev {

class CIni {
public:
    CIni() = default;
    explicit CIni(const char* path);
    virtual ~CIni();

    CIni(const CIni&) = delete;
    CIni& operator=(const CIni&) = delete;

    // Path. A null or empty path leaves the object without a file.
    void SetFilePath(const char* path);
    std::string GetFilePath() const;
    // Copies as much of the path as fits with its terminator; returns the
    // number of characters copied.
    DWORD GetFilePath(char* buffer, DWORD size) const;

    // Reads.
    std::string ReadString(const char* section, const char* key, const char* defaultValue = nullptr) const;
    // Copies as much of the value as fits with its terminator; returns the
    // number of characters copied.
    DWORD ReadString(const char* section, const char* key, char* buffer, DWORD size,
                     const char* defaultValue = nullptr) const;
    int ReadInt(const char* section, const char* key, int defaultValue, int base = 10) const;
    UINT ReadUInt(const char* section, const char* key, UINT defaultValue, int base = 10) const;
    BOOL ReadBool(const char* section, const char* key, BOOL defaultValue) const;
    double ReadDouble(const char* section, const char* key, double defaultValue) const;
    char ReadChar(const char* section, const char* key, char defaultValue) const;
    // Bytes stored into buffer; with no buffer, the bytes available from offset.
    DWORD ReadHexBlock(const char* section, const char* key, void* buffer, DWORD size,
                       DWORD offset = 0) const;
    POINT ReadPoint(const char* section, const char* key, POINT defaultValue) const;
    RECT ReadRect(const char* section, const char* key, RECT defaultValue) const;
    // The value split at each delimiter (null: ",") into a double-null list.
    // Returns the list's length without its final terminator, so a buffer of
    // result + 1 holds it; with no buffer, that length for the whole list.
    DWORD ReadList(const char* section, const char* key, char* buffer, DWORD size,
                   const char* delimiter = ",", BOOL trim = TRUE) const;
    // The items, always trimmed; returns their number.
    DWORD ReadList(const char* section, const char* key, std::vector<std::string>& items,
                   const char* delimiter = ",") const;

    // Writes.
    BOOL WriteString(const char* section, const char* key, const char* value);
    BOOL AppendString(const char* section, const char* key, const char* text);
    BOOL WriteInt(const char* section, const char* key, int value, int base = 10);
    BOOL WriteUInt(const char* section, const char* key, UINT value, int base = 10);
    BOOL WriteBool(const char* section, const char* key, BOOL value);
    // precision > 0: that many decimals; otherwise six.
    BOOL WriteDouble(const char* section, const char* key, double value, int precision = -1);
    BOOL WriteChar(const char* section, const char* key, char ch);
    BOOL WriteHexBlock(const char* section, const char* key, const void* data, DWORD size);
    BOOL AppendHexBlock(const char* section, const char* key, const void* data, DWORD size);
    BOOL WritePoint(const char* section, const char* key, POINT value);
    BOOL WriteRect(const char* section, const char* key, RECT value);
    // Joins the first `count` items; a negative count, or one not below the
    // number of items, joins them all.
    BOOL WriteList(const char* section, const char* key, const std::vector<std::string>& items,
                   int count = -1, const char* delimiter = ",");
    // Read, add, write back: not atomic against another program writing the
    // same key in between.
    BOOL AddToInt(const char* section, const char* key, int increment, int base = 10);
    BOOL AddToUInt(const char* section, const char* key, UINT increment, int base = 10);
    BOOL AddToDouble(const char* section, const char* key, double increment, int precision = -1);
    BOOL ToggleBool(const char* section, const char* key);

    // Structure.
    BOOL HasSection(const char* section) const;
    BOOL HasKey(const char* section, const char* key) const;
    BOOL RemoveKey(const char* section, const char* key);
    BOOL RemoveSection(const char* section);
    BOOL CopySection(const char* source, const char* target, BOOL failIfExists);
    BOOL MoveSection(const char* source, const char* target, BOOL failIfExists);
    BOOL CopyKey(const char* sourceSection, const char* sourceKey, const char* targetSection,
                 const char* targetKey, BOOL failIfExists);
    BOOL MoveKey(const char* sourceSection, const char* sourceKey, const char* targetSection,
                 const char* targetKey, BOOL failIfExists);

    // The section's "key=value" lines as a double-null list: the platform's
    // result with a buffer; with none, the buffer size needed.
    DWORD ReadSectionRaw(const char* section, char* buffer, DWORD size) const;
    // Same sizing rule as ReadSectionRaw.
    DWORD ListSectionNames(char* buffer, DWORD size) const;
    // Array forms return the number of items.
    DWORD ListSectionNames(std::vector<std::string>& names) const;
    // Same length rule as the buffer form of ReadList.
    DWORD ListKeyNames(const char* section, char* buffer, DWORD size) const;
    DWORD ListKeyNames(const char* section, std::vector<std::string>& names) const;
    DWORD ListSectionLines(const char* section, std::vector<std::string>& lines) const;

private:
    // The file argument for the profile functions: null without a file name,
    // which makes them read nothing and write nothing.
    const char* File() const;
    std::string ReadValue(const char* section, const char* key, const char* defaultValue) const;
    std::vector<std::string> ReadSectionItems(const char* section) const;
    std::vector<std::string> ReadSectionNameItems() const;

    std::string path_;
};

}  // namespace brev
