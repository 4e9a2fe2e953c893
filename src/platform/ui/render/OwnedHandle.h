#pragma once
// Cairo, Pango and GLib objects owned like any C++ value: released once, on every path out.
#include <pango/pangocairo.h>

#include <memory>

namespace platform::ui {

template <class T, void (*Release)(T*)> struct Releaser {
    void operator()(T* handle) const {
        if (handle) Release(handle);
    }
};

// A C library's handle with the function that releases it.
template <class T, void (*Release)(T*)>
using OwnedHandle = std::unique_ptr<T, Releaser<T, Release>>;

template <class T> void unrefObject(T* object) {
    g_object_unref(object);
}
template <class T> using OwnedObject = OwnedHandle<T, unrefObject<T>>;

using OwnedCairo = OwnedHandle<cairo_t, cairo_destroy>;
using OwnedSurface = OwnedHandle<cairo_surface_t, cairo_surface_destroy>;
using OwnedFontOptions = OwnedHandle<cairo_font_options_t, cairo_font_options_destroy>;
using OwnedLayout = OwnedObject<PangoLayout>;
using OwnedFontDescription = OwnedHandle<PangoFontDescription, pango_font_description_free>;
using OwnedAttributes = OwnedHandle<PangoAttrList, pango_attr_list_unref>;
using OwnedLayoutIter = OwnedHandle<PangoLayoutIter, pango_layout_iter_free>;

} // namespace platform::ui
