#pragma once
// Starting the agent when the user logs in: an XDG autostart entry, the
// desktop's counterpart of a per-user "Run" value. The entry's program is
// the value; no entry is an empty value.

#include <string>

#include "platform/win/types.h"

namespace brev {

class IAutoStart {
public:
    virtual ~IAutoStart() = default;
    // The program the entry starts (its Exec program, unquoted); empty when
    // there is no entry or it names no program.
    [[nodiscard]] virtual std::string ReadRunValue() const = 0;
    // Points the entry at `program`; an empty `program` removes the entry.
    // FALSE when the folder or file cannot be written; the old entry stays.
    virtual BOOL WriteRunValue(const std::string& program) = 0;
};

// $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when that is unset or
// not absolute; empty when no home folder can be found.
std::string AutostartFolder();

class XdgAutoStart final : public IAutoStart {
public:
    // The entry is `folder`/<the agent's desktop entry's file name>, and
    // its text is that entry's with the program's full path in Exec. An
    // entry under the name earlier versions used (brevilune.desktop) is
    // still read, and replaced by the next write.
    explicit XdgAutoStart(std::string folder = AutostartFolder());
    [[nodiscard]] std::string ReadRunValue() const override;
    BOOL WriteRunValue(const std::string& program) override;
    [[nodiscard]] std::string EntryPath() const;
    [[nodiscard]] std::string OldEntryPath() const;

private:
    std::string m_folder;
};

class FakeAutoStart final : public IAutoStart {
public:
    [[nodiscard]] std::string ReadRunValue() const override { return value; }
    BOOL WriteRunValue(const std::string& program) override {
        if (refuse) return FALSE;
        value = program;
        return TRUE;
    }
    std::string value;
    bool refuse = false;
};

// The Exec line's first word as the desktop entry format quotes it, and back.
std::string QuoteExecProgram(const std::string& program);
std::string ExecProgram(const std::string& execValue);

}  // namespace brev
