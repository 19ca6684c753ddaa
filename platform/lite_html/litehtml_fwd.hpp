#pragma once
// The litehtml types (and the painter) the engine's headers name without needing their
// definitions: their users need not see litehtml's own headers.
class QPainter;

namespace litehtml {
class context;
class document;
}  // namespace litehtml
