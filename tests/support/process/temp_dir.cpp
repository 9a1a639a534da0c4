/*
 * Creates and removes the tests' temporary folders, and reads and writes whole files in binary
 * mode.
 */
#include "tests/support/process/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace brev::test {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the six X's in place, so it
    // needs a writable buffer.
    std::string templ = std::string(base && *base ? base : "/tmp") + "/brevtest-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    // On failure m_path stays empty and the destructor removes nothing.
    if (::mkdtemp(buf.data())) m_path = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing inside a destructor.
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // TRUE only when both the open and the write succeeded.
    return static_cast<bool>(out);
}

}  // namespace brev::test
