// Messages other programs post to the agent.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/messages/hotkey_ids.h"
#include "common/messages/program_messages.h"
#include "tests/unit/agent/agent_rig.h"

namespace brev::test {
namespace {

TEST(AgentMessagesTest, ALevelThatDoesNotFitAnIntChangesNothing) {
    AgentRig rig;
    rig.WriteSkin();
    rig.WriteSettings("[Settings]\nSkinName=Test.ini\n");
    ASSERT_TRUE(rig.Start());
    // Cut to 32 bits these would read 0, 40 and -1 (a step).
    for (const WPARAM w : {WPARAM{1} << 63, WPARAM{0x100000028}, WPARAM{0xFFFFFFFF}}) {
        rig.dlg->PostMessage(WM_AGENT_VOLUME_UP, w);
        rig.dlg->PostMessage(WM_AGENT_VOLUME_DOWN, w);
    }
    PumpPostedMessages();
    EXPECT_TRUE(rig.endpoint->setScalarCalls.empty());
    EXPECT_EQ(rig.endpoint->stepUpCalls, 0);
    EXPECT_EQ(rig.endpoint->stepDownCalls, 0);
    // The smallest and largest int still go to the device, which refuses them.
    rig.dlg->PostMessage(WM_AGENT_VOLUME_UP, static_cast<WPARAM>(std::intptr_t{INT32_MIN}));
    rig.dlg->PostMessage(WM_AGENT_VOLUME_UP, WPARAM{INT32_MAX});
    rig.dlg->PostMessage(WM_AGENT_VOLUME_UP, 35);
    PumpPostedMessages();
    EXPECT_EQ(rig.endpoint->setScalarCalls, (std::vector<float>{0.35f}));
}

TEST(AgentMessagesTest, VolumeMessagesDriveTheDeviceOnlyWhenPosted) {
    AgentRig rig;
    rig.WriteSkin();
    rig.WriteSettings("[Settings]\nSkinName=Test.ini\n");
    ASSERT_TRUE(rig.Start());
    const WPARAM minusOne = static_cast<WPARAM>(-1);
    rig.dlg->PostMessage(WM_AGENT_VOLUME_UP, 40);
    rig.dlg->PostMessage(WM_AGENT_VOLUME_UP, minusOne);
    rig.dlg->PostMessage(WM_AGENT_VOLUME_DOWN, minusOne);
    rig.dlg->PostMessage(WM_AGENT_VOLUME_DOWN, 10);
    rig.dlg->PostMessage(WM_AGENT_VOLUME_UP, static_cast<WPARAM>(-5));  // refused by the device
    rig.dlg->PostMessage(WM_AGENT_MUTE);
    rig.dlg->PostMessage(WM_AGENT_UNMUTE);
    PumpPostedMessages();
    // A step without a number is Volume Increment's 5 points from the level
    // last asked for.
    EXPECT_EQ(rig.endpoint->setScalarCalls, (std::vector<float>{0.4f, 0.45f, 0.4f, 0.1f}));
    EXPECT_EQ(rig.endpoint->setMuteCalls, (std::vector<BOOL>{TRUE, FALSE}));

    // Sent instead of posted, they reach only the window procedure, which
    // ignores them.
    rig.dlg->SendMessage(WM_AGENT_VOLUME_UP, 70);
    rig.dlg->SendMessage(WM_AGENT_MUTE);
    EXPECT_EQ(rig.endpoint->setScalarCalls.size(), 4u);
    EXPECT_EQ(rig.endpoint->setMuteCalls.size(), 2u);
}

// BrevVolCtrl -KEY posts what a pressed key brings: the hotkey's id alone,
// with no key registered for it.
TEST(AgentMessagesTest, AHotKeyIdPostedFromOutsideActsAsThePressedKey) {
    AgentRig rig;
    rig.WriteSkin();
    rig.WriteSettings("[Settings]\nSkinName=Test.ini\n");
    ASSERT_TRUE(rig.Start());
    rig.dlg->PostMessage(WM_HOTKEY, static_cast<WPARAM>(HOTKEY_VOLUP));
    rig.dlg->PostMessage(WM_HOTKEY, static_cast<WPARAM>(HOTKEY_MUTE));
    rig.dlg->PostMessage(WM_HOTKEY, static_cast<WPARAM>(HOTKEY_VOLDN));
    // An id of no hotkey does nothing.
    rig.dlg->PostMessage(WM_HOTKEY, WPARAM{0x10000110});
    PumpPostedMessages();
    EXPECT_EQ(rig.endpoint->setScalarCalls, (std::vector<float>{0.35f, 0.3f})) << "one Volume Increment up, then down";
    EXPECT_EQ(rig.endpoint->setMuteCalls, (std::vector<BOOL>{TRUE}));
}

}  // namespace
}  // namespace brev::test
