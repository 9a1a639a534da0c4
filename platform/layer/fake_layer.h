#pragma once
// Layers that draw nothing and remember everything, for unit tests.

#include <memory>
#include <vector>

#include "platform/layer/layer.h"

namespace brev {

struct FakeLayerRecord {
    struct Push {
        int width = 0;  // the surface's logical size
        int height = 0;
        int alpha = 0;
        POINT position;
        int zOrder = -1;
        QImage surface;  // shared with the pusher's image at the time
    };
    LayerOptions options;
    std::vector<Push> pushes;
    std::vector<POINT> moves;
    std::vector<int> zOrders;
    POINT position;
    int zOrder = -1;  // -1 until a mode is set
    bool visible = true;
    bool followsUser = false;  // SetFollowsUser's last word
    double ratio = 1.0;        // the screen's device pixel ratio where it stands
    bool destroyed = false;
    std::function<void(const LayerMouseEvent&)> mouse;
    std::function<void(const LayerKeyEvent&)> keys;
    bool keyboardAvailable = true;  // FALSE: TakeKeyboard fails, as on a busy keyboard
    bool keyboard = false;          // held through TakeKeyboard
    int keyboardTakes = 0;          // successful TakeKeyboard calls

    [[nodiscard]] const Push* Last() const { return pushes.empty() ? nullptr : &pushes.back(); }
    // The alphas of every push, in order.
    [[nodiscard]] std::vector<int> Alphas() const;
};

class FakeLayer final : public ILayer {
public:
    explicit FakeLayer(std::shared_ptr<FakeLayerRecord> record) : m_record(std::move(record)) {}
    ~FakeLayer() override {
        m_record->destroyed = true;
        m_record->keyboard = false;
    }
    FakeLayer(const FakeLayer&) = delete;
    FakeLayer& operator=(const FakeLayer&) = delete;

    void Push(const QImage& surface, int alpha) override;
    void Move(int x, int y) override;
    void SetZOrder(int mode) override;
    void SetFollowsUser(bool follows) override { m_record->followsUser = follows; }
    void SetVisible(bool visible) override { m_record->visible = visible; }
    void SetMouseHandler(std::function<void(const LayerMouseEvent&)> handler) override {
        m_record->mouse = std::move(handler);
    }
    void SetKeyHandler(std::function<void(const LayerKeyEvent&)> handler) override {
        m_record->keys = std::move(handler);
    }
    BOOL TakeKeyboard() override {
        if (!m_record->keyboardAvailable) return FALSE;
        m_record->keyboard = true;
        ++m_record->keyboardTakes;
        return TRUE;
    }
    void ReleaseKeyboard() override { m_record->keyboard = false; }
    [[nodiscard]] double DevicePixelRatio() const override { return m_record->ratio; }
    void Flush() override {}
    [[nodiscard]] QImage Snapshot() const override;

private:
    std::shared_ptr<FakeLayerRecord> m_record;
};

class FakeLayerFactory final : public ILayerFactory {
public:
    std::unique_ptr<ILayer> CreateLayer(const LayerOptions& options) override;
    // The device pixel ratio the layers made from now on stand at.
    double ratio = 1.0;
    // Every layer made so far, oldest first; records outlive their layers.
    std::vector<std::shared_ptr<FakeLayerRecord>> created;
    [[nodiscard]] FakeLayerRecord* Latest() const { return created.empty() ? nullptr : created.back().get(); }
};

}  // namespace brev
