/*
 * Fake layers write every call into a FakeLayerRecord shared with the factory, so a test can still
 * read pushes, moves, z-order changes and keyboard state after the layer is destroyed.
 */
#include "platform/layer/fake_layer.h"

namespace brev {

std::vector<int> FakeLayerRecord::Alphas() const {
    std::vector<int> out;
    out.reserve(pushes.size());
    for (const auto& p : pushes) out.push_back(p.alpha);
    return out;
}

void FakeLayer::Push(const QImage& surface, int alpha) {
    const QSize size = LogicalSize(surface);
    // Each push captures the position and z-order current at that moment.
    m_record->pushes.push_back({size.width(), size.height(), alpha, m_record->position, m_record->zOrder, surface});
}

void FakeLayer::Move(int x, int y) {
    m_record->position = {x, y};
    m_record->moves.push_back({x, y});
}

void FakeLayer::SetZOrder(int mode) {
    // A mode out of range changes neither the current z-order nor the history.
    if (mode < kLayerOnTop || mode > kLayerBelow) return;
    m_record->zOrder = mode;
    m_record->zOrders.push_back(mode);
}

QImage FakeLayer::Snapshot() const {
    const auto* last = m_record->Last();
    // Applies the alpha as a real layer shows it; a null image comes back before any push.
    return last ? ApplyConstantAlpha(last->surface, last->alpha) : QImage();
}

std::unique_ptr<ILayer> FakeLayerFactory::CreateLayer(const LayerOptions& options) {
    auto record = std::make_shared<FakeLayerRecord>();
    record->options = options;
    record->ratio = ratio;
    created.push_back(record);
    return std::make_unique<FakeLayer>(std::move(record));
}

}  // namespace brev
