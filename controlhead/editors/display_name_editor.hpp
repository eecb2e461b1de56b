#pragma once
// Display name programming (System Menu item 4): the counts of each
// category within their limits and the shared memory, the choice of a
// category, and the scrolling list where the names are typed. The name
// memory is packed again on leaving.

#include "controlhead/editors/head_editor.hpp"

void RunDisplayNames(HeadEditorContext& context);
