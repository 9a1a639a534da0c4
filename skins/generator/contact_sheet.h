#pragma once

#include "skins/generator/bundle.h"

#include <QImage>

namespace brev::skingen {

// Lays out every group's tiles, labelled, on one picture for review.
QImage contactSheet(const Bundle& bundle);

} // namespace brev::skingen
