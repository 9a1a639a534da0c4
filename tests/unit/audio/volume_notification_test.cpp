// Change notices: from the device's callback to the owner's handler.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/audio/volume_api.h"
#include "platform/audio/fake_endpoint.h"
#include "platform/audio/fake_mixer.h"

namespace brev {
namespace {

// Holds the two fields each test compares, a notice's mute flag and master volume, so a whole run
// of notices can be checked with one vector equality.
struct Seen {
    BOOL muted;
    float volume;
    friend bool operator==(const Seen&, const Seen&) = default;
};

struct NotifyRig {
    NotifyRig() {
        // The raw pointer is taken before the unique_ptr is moved into the backends, so the test
        // can still drive the endpoint after api owns it.
        auto e = std::make_unique<audio::FakeEndpoint>();
        endpoint = e.get();
        // AudioPath::Endpoint is selected, and the tests then expect Initialize to register a
        // callback on this fake endpoint.
        api = std::make_unique<CVolumeAPI>(audio::AudioBackends{std::move(e), std::make_unique<audio::FakeMixer>()},
                                           VolumeAPIOptions{AudioPath::Endpoint, MixerVolumeUnits::Points});
    }
    audio::FakeEndpoint* endpoint = nullptr;  // owned by api
    std::unique_ptr<CVolumeAPI> api;
};

TEST(VolumeNotification, EveryChangeReachesTheHandlerWithItsMuteFlagAndVolume) {
    NotifyRig rig;
    std::vector<Seen> seen;
    // The handler is set before Initialize, and the test expects it still to receive every later
    // notice.
    rig.api->GetNotification().SetHandler(
        [&](const AUDIO_VOLUME_NOTIFICATION_DATA& d) { seen.push_back({d.bMuted, d.fMasterVolume}); });
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    // Checked first, so a missing registration fails here rather than showing up as an empty seen
    // vector.
    ASSERT_TRUE(rig.endpoint->HasCallback());

    // Each flag is sent with the same volume and each volume with both flags, so a handler that
    // swaps or drops either field gives a mismatch.
    const std::vector<Seen> sent = {{TRUE, 0.0f}, {FALSE, 0.0f}, {FALSE, 0.42f}, {TRUE, 0.42f}, {FALSE, 1.0f}};
    for (const auto& s : sent) rig.endpoint->Notify(s.muted, s.volume);
    EXPECT_EQ(seen, sent);
}

TEST(VolumeNotification, WithoutAHandlerNoticesAreDropped) {
    NotifyRig rig;
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    rig.endpoint->Notify(TRUE, 0.5f);  // the meters' and the slider's copies: nothing happens

    int calls = 0;
    rig.api->GetNotification().SetHandler([&](const AUDIO_VOLUME_NOTIFICATION_DATA&) { ++calls; });
    rig.endpoint->Notify(FALSE, 0.5f);
    // Passing nullptr must stop delivery, so the 0.6 notice is not counted and calls stays at 1
    // from the 0.5 notice.
    rig.api->GetNotification().SetHandler(nullptr);
    rig.endpoint->Notify(FALSE, 0.6f);
    EXPECT_EQ(calls, 1);
}

TEST(VolumeNotification, NullDataIsIgnored) {
    CVolumeNotification n;
    int calls = 0;
    n.SetHandler([&](const AUDIO_VOLUME_NOTIFICATION_DATA&) { ++calls; });
    // A null data pointer must not reach the handler; only the notice at &d is counted.
    n.OnNotify(nullptr);
    const AUDIO_VOLUME_NOTIFICATION_DATA d{TRUE, 0.0f};
    n.OnNotify(&d);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace brev
