#pragma once
// Opening an address with the desktop's handler (a browser, a mail program).
// Only web and mail addresses are opened: any other scheme could run a
// program or open a local file chosen by whoever wrote the address (a skin
// file names the links it shows).

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace brev {

// Results in the old launcher's sense: above 32 means opened.
inline constexpr UINT kOpenOk = 33;
inline constexpr UINT SE_ERR_ACCESSDENIED = 5;
inline constexpr UINT SE_ERR_NOASSOC = 31;

// TRUE for "http:", "https:" and "mailto:" addresses (scheme case ignored)
// with something after the scheme.
BOOL IsOpenableAddress(std::string_view address);

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // kOpenOk when handed to the desktop; SE_ERR_ACCESSDENIED for a refused
    // scheme; another code of 32 or less when nothing could take it.
    virtual UINT ShellExecute(const std::string& address) = 0;
};

// QDesktopServices: xdg-open on a plain X desktop, the portal or the
// desktop's own service elsewhere. Never waits for the handler.
class DesktopUrlOpener final : public IUrlOpener {
public:
    UINT ShellExecute(const std::string& address) override;
};

// Records the addresses it is given; answers `result` for openable ones.
class FakeUrlOpener final : public IUrlOpener {
public:
    UINT ShellExecute(const std::string& address) override {
        if (!IsOpenableAddress(address)) return SE_ERR_ACCESSDENIED;
        opened.push_back(address);
        return result;
    }
    std::vector<std::string> opened;
    UINT result = kOpenOk;
};

}  // namespace brev
