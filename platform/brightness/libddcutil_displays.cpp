// Monitors over DDC/CI through libddcutil, loaded at run time: the agent
// and the settings program start and run without it, and a desktop that
// never drives monitors this way never loads it (its start-up reads its
// configuration and probes the I2C buses).
//
// It stays mapped to the end of the process (RTLD_NODELETE): what it set up
// at load time is never pulled from under it.
//
// Only the interface of libddcutil.so.4 (ddcutil 1.x) is used, the one the
// header we build against describes; a library of another major version may
// lay its records out differently and is not loaded.

#include <dlfcn.h>
#include <ddcutil_c_api.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/brightness/brightness_backend.h"
#include "platform/brightness/ddc_brightness.h"
#include "platform/brightness/ddc_displays.h"
#include "platform/power/power_test_guard.h"

namespace brev {

namespace {

constexpr DDCA_Vcp_Feature_Code kLuminance = 0x10;

struct LibraryClose {
    void operator()(void* handle) const noexcept { ::dlclose(handle); }
};

// The few entry points used, looked up by name.
struct Entry {
    decltype(&ddca_get_display_info_list2) list = nullptr;
    decltype(&ddca_free_display_info_list) freeList = nullptr;
    decltype(&ddca_open_display2) open = nullptr;
    decltype(&ddca_close_display) close = nullptr;
    decltype(&ddca_get_non_table_vcp_value) get = nullptr;
    decltype(&ddca_set_non_table_vcp_value) set = nullptr;
};

template <typename F>
bool Find(void* library, const char* name, F& to) {
    to = reinterpret_cast<F>(::dlsym(library, name));
    return to != nullptr;
}

// What a test run gets: its brightness keys must never reach a monitor of
// the machine the tests run on.
class NoDdcDisplays final : public IDdcDisplays {
public:
    int Detect() override { return 0; }
    [[nodiscard]] std::string Name(int) const override { return {}; }
    std::optional<DdcLevel> ReadBrightness(int) override { return std::nullopt; }
    bool WriteBrightness(int, int) override { return false; }
};

class LibddcutilDisplays final : public IDdcDisplays {
public:
    int Detect() override {
        if (!Load()) return 0;
        DDCA_Display_Info_List* list = nullptr;
        if (m_f.list(false, &list) != 0 || !list) return 0;
        m_found.clear();
        for (int i = 0; i < list->ct; ++i) {
            const DDCA_Display_Info& info = list->info[i];
            // The reference stays valid for as long as the library is loaded.
            m_found.push_back({info.dref, Text(info.mfg_id, sizeof info.mfg_id) + " " +
                                              Text(info.model_name, sizeof info.model_name)});
        }
        m_f.freeList(list);
        return static_cast<int>(m_found.size());
    }

    [[nodiscard]] std::string Name(int display) const override {
        return Valid(display) ? m_found[static_cast<std::size_t>(display)].name : std::string();
    }

    std::optional<DdcLevel> ReadBrightness(int display) override {
        std::optional<DdcLevel> level;
        WithOpen(display, [&](DDCA_Display_Handle h) {
            DDCA_Non_Table_Vcp_Value v{};
            if (m_f.get(h, kLuminance, &v) != 0) return;
            level = DdcLevel{v.sh << 8 | v.sl, v.mh << 8 | v.ml};
        });
        return level;
    }

    bool WriteBrightness(int display, int level) override {
        if (level < 0 || level > 0xFFFF) return false;
        bool done = false;
        WithOpen(display, [&](DDCA_Display_Handle h) {
            done = m_f.set(h, kLuminance, static_cast<std::uint8_t>(level >> 8), static_cast<std::uint8_t>(level & 0xFF)) == 0;
        });
        return done;
    }

private:
    struct Found {
        DDCA_Display_Ref ref;
        std::string name;
    };

    static std::string Text(const char* field, std::size_t size) { return {field, ::strnlen(field, size)}; }

    [[nodiscard]] bool Valid(int display) const {
        return display >= 0 && static_cast<std::size_t>(display) < m_found.size();
    }

    bool Load() {
        if (m_library) return true;
        std::unique_ptr<void, LibraryClose> library(::dlopen("libddcutil.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
        if (!library) return false;
        void* l = library.get();
        if (!Find(l, "ddca_get_display_info_list2", m_f.list) || !Find(l, "ddca_free_display_info_list", m_f.freeList) ||
            !Find(l, "ddca_open_display2", m_f.open) || !Find(l, "ddca_close_display", m_f.close) ||
            !Find(l, "ddca_get_non_table_vcp_value", m_f.get) || !Find(l, "ddca_set_non_table_vcp_value", m_f.set))
            return false;
        m_library = std::move(library);
        return true;
    }

    // Opened for each exchange and closed after it: a monitor unplugged
    // since detection fails the open, and no handle is held meanwhile.
    template <typename Use>
    void WithOpen(int display, Use use) {
        if (!m_library || !Valid(display)) return;
        DDCA_Display_Handle h = nullptr;
        if (m_f.open(m_found[static_cast<std::size_t>(display)].ref, true, &h) != 0 || !h) return;
        use(h);
        m_f.close(h);
    }

    // Declared first, so it is closed after everything that refers into it.
    std::unique_ptr<void, LibraryClose> m_library;
    Entry m_f;
    std::vector<Found> m_found;
};

}  // namespace

std::unique_ptr<IDdcDisplays> CreateLibddcutilDisplays() { return std::make_unique<LibddcutilDisplays>(); }

std::unique_ptr<IBrightnessBackend> CreateDdcBrightness() {
    const char* testRun = std::getenv(power::kTestRunMarker);
    if (testRun && *testRun) return std::make_unique<DdcBrightness>(std::make_unique<NoDdcDisplays>());
    return std::make_unique<DdcBrightness>(CreateLibddcutilDisplays());
}

}  // namespace brev
