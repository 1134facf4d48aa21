#pragma once
// Glow and drop shadow around a rasterised picture: a blurred, tinted copy of its alpha.
#include <cairo.h>

#include "runtime/Filters.h"

namespace render {

// Room a filter list needs around a picture, in output pixels, at the given scale.
int filterPadding(const rt::FilterList& filters, double scale);

// Applies the filters in order to `picture` (ARGB32, already padded) and returns a new surface
// of the same size; the caller owns both.
cairo_surface_t* applyFilters(cairo_surface_t* picture, const rt::FilterList& filters, double scale);

}  // namespace render
