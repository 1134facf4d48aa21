#pragma once
// The display-tree dump read by tests and tools, and instance lookup by path.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "runtime/DisplayObject.h"
#include "runtime/DisplayObjectContainer.h"

namespace backend {

// One line per object below `root` (root itself not listed), in drawing order, two spaces of
// indent per depth:
//   Class "name" frame=N/T visible=0|1 alpha=A bounds=X,Y,W,H text="..."
// frame= only for clips, text= only for text fields.
void dumpTree(const rt::DisplayObjectContainer& root, std::ostream& out);
// The line for one object, without indent or line break.
[[nodiscard]] std::string describe(const rt::DisplayObject& obj);

// "CatMc", "Kitn" or "Item:ItemMc".
[[nodiscard]] std::string dumpClassName(const rt::DisplayObject& obj);
// Up to 3 decimals without trailing zeros: 1, 0.5, 0.333.
[[nodiscard]] std::string formatAlpha(double alpha);
// Backslash, line breaks and double quotes escaped for a quoted dump field.
[[nodiscard]] std::string escapeQuoted(std::string_view text);

// The topmost visible object (itself and its ancestors visible) whose name is the last step of
// `path` ("a.b.c") and which lies, at any depth, under objects named by the earlier steps, in
// order. Null when there is none.
[[nodiscard]] std::shared_ptr<rt::DisplayObject> findByPath(const rt::DisplayObjectContainer& root,
                                                            std::string_view path);

}  // namespace backend
