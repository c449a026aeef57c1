/*
 * Shows a picture in an X child window by copying its changed parts into memory shared with the X
 * server and asking the server to draw from there. Create checks that the display can do this and
 * builds the window; Place and Map must then come before Present, which refuses an unmapped window
 * or a picture of another size than the placed one. The shared image is remade when the size
 * changes. Expose events reach the owner's callback through Qt's native event filter.
 */
#include "skin/widget/X11SurfaceWindow.h"

#include "skin/widget/PixelRows.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shape.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace q905 {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb hands out replies allocated with malloc, so they must go back through free, not delete.
template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

// Blocks until the server has handled the checked request; no error means success. This costs a
// round trip, so it serves window creation and memory attaching, not the uploads.
bool Succeeded(xcb_connection_t* c, xcb_void_cookie_t cookie) {
  xcb_generic_error_t* error = xcb_request_check(c, cookie);
  std::free(error);
  return !error;
}

// Whether the depth's pixels are 32-bit words 0x00RRGGBB in memory order,
// the words Rgb888ToRgb32 writes.
bool TakesRgb32(xcb_connection_t* c, uint8_t depth, xcb_visualid_t visual) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  // With the low byte first, 0x00RRGGBB lies in memory as BB, GG, RR, 00.
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  bool wordPixels = false;
  // Depth counts the significant bits, not the storage: a depth of 24 may be stored in 24 or 32
  // bits per pixel, and only the latter fits whole words.
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == depth) wordPixels = f.data->bits_per_pixel == 32;
  if (!wordPixels) return false;
  for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
    for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
      if (d.data->depth != depth) continue;
      for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
        if (v.data->visual_id == visual)
          return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
                 v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
    }
  return false;
}

}  // namespace

// Holds the X ids and the shared image, and is itself the event filter registered with Qt, so it
// must keep its address until the filter is removed.
struct X11SurfaceWindow::Connection : QAbstractNativeEventFilter {
  xcb_connection_t* c = nullptr;
  xcb_window_t parent = 0;
  xcb_window_t window = 0;
  xcb_gcontext_t gc = 0;
  uint8_t depth = 0;
  std::function<void()> onExposed;
  // The shared image, the window's size, 32-bit pixels.
  uint8_t* pixels = nullptr;
  // Valid only while pixels is set.
  xcb_shm_seg_t segment = 0;
  int width = 0, height = 0;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit merely marks events sent by another client, so it is masked off.
    if ((event->response_type & 0x7F) != XCB_EXPOSE) return false;
    const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
    if (expose->window != window) return false;
    // The count tells how many Expose events still follow: a series of 2, 1, 0 calls back once, at
    // the last.
    if (expose->count == 0 && onExposed) onExposed();
    return true;
  }
};

std::unique_ptr<X11SurfaceWindow> X11SurfaceWindow::Create(QWidget& surface, std::function<void()> onExposed) {
  // Picture pixels are copied one to one, so a scaled surface is refused.
  if (QGuiApplication::platformName() != QLatin1String("xcb") || surface.devicePixelRatioF() != 1.0) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c || xcb_connection_has_error(c)) return nullptr;
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
  if (!shm || !shm->present || !shape || !shape->present) return nullptr;

  // winId() makes the top-level a native window if it is not one yet.
  const auto parent = xcb_window_t(surface.window()->winId());
  const auto geometry = Owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, parent), nullptr));
  const auto attributes = Owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, parent), nullptr));
  if (!geometry || !attributes || !TakesRgb32(c, geometry->depth, attributes->visual)) return nullptr;

  auto x = std::make_unique<Connection>();
  x->c = c;
  x->parent = parent;
  x->depth = geometry->depth;
  x->window = xcb_generate_id(c);
  // No background: an exposed part keeps what was on the screen until the
  // picture is uploaded again, instead of flashing a fill colour.
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, XCB_EVENT_MASK_EXPOSURE};
  // The values must stand in the order of the mask's bits: back pixmap, border pixel, event mask.
  // The size starts at 1 by 1 because X refuses an empty window; Place sets the real one.
  if (!Succeeded(c, xcb_create_window_checked(c, x->depth, x->window, parent, 0, 0, 1, 1, 0,
                                              XCB_WINDOW_CLASS_INPUT_OUTPUT, attributes->visual,
                                              XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK, values)))
    return nullptr;
  // From here on the destructor releases the window and whatever else was made, also on a failing
  // return.
  std::unique_ptr<X11SurfaceWindow> made(new X11SurfaceWindow(std::move(x)));
  Connection& m = *made->x_;
  // Zero rectangles make the input shape empty, so the pointer reaches what lies below.
  xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, m.window, 0, 0, 0, nullptr);
  m.gc = xcb_generate_id(c);
  const uint32_t noExposures = 0;
  xcb_create_gc(c, m.gc, m.window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  // A display on another machine cannot attach this machine's memory.
  if (!made->EnsureImage(surface.width(), surface.height())) return nullptr;
  m.onExposed = std::move(onExposed);
  // Qt keeps a bare pointer; the destructor takes it back before the connection object is freed.
  QCoreApplication::instance()->installNativeEventFilter(&m);
  return made;
}

X11SurfaceWindow::X11SurfaceWindow(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {}

X11SurfaceWindow::~X11SurfaceWindow() {
  // The connection goes with the application.
  if (!QCoreApplication::instance()) {
    if (x_->pixels) shmdt(x_->pixels);
    return;
  }
  QCoreApplication::instance()->removeNativeEventFilter(x_.get());
  DropImage();
  if (x_->gc) xcb_free_gc(x_->c, x_->gc);
  xcb_destroy_window(x_->c, x_->window);
  xcb_flush(x_->c);
}

// Keeps the image when the size is unchanged, otherwise replaces it. At 4 bytes per pixel, 275 by
// 116 takes 127600 bytes. On failure there is no image at all, since the old one is dropped first.
bool X11SurfaceWindow::EnsureImage(int width, int height) {
  if (x_->pixels && x_->width == width && x_->height == height) return true;
  DropImage();
  if (width <= 0 || height <= 0) return false;
  const int id = shmget(IPC_PRIVATE, size_t(width) * size_t(height) * 4, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* at = shmat(id, nullptr, 0);
  bool attached = false;
  if (at != reinterpret_cast<void*>(-1)) {
    const xcb_shm_seg_t segment = xcb_generate_id(x_->c);
    // The server gets read-only access. Waiting for its reply also ensures that it has attached or
    // refused before the id is marked for removal below.
    attached = Succeeded(x_->c, xcb_shm_attach_checked(x_->c, segment, uint32_t(id), 1));
    if (attached) {
      x_->pixels = static_cast<uint8_t*>(at);
      x_->segment = segment;
      x_->width = width;
      x_->height = height;
    } else {
      shmdt(at);
    }
  }
  // Both sides have it mapped now; it goes when the last one lets go.
  shmctl(id, IPC_RMID, nullptr);
  return attached;
}

void X11SurfaceWindow::DropImage() {
  if (!x_->pixels) return;
  // The server handles requests in order, so uploads already queued are drawn before it detaches;
  // its own mapping keeps the memory alive after ours is gone.
  xcb_shm_detach(x_->c, x_->segment);
  shmdt(x_->pixels);
  x_->pixels = nullptr;
  x_->width = x_->height = 0;
}

void X11SurfaceWindow::Place(const QRect& inTopLevel) {
  // An empty rectangle leaves the old place standing, as X refuses a zero width or height.
  if (inTopLevel == placed_ || inTopLevel.isEmpty()) return;
  placed_ = inTopLevel;
  // A negative position survives the cast: -5 becomes 0xFFFFFFFB, whose low 16 bits the server
  // reads as -5 again.
  const uint32_t values[] = {uint32_t(inTopLevel.x()), uint32_t(inTopLevel.y()), uint32_t(inTopLevel.width()),
                             uint32_t(inTopLevel.height())};
  xcb_configure_window(x_->c, x_->window,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  xcb_flush(x_->c);
}

void X11SurfaceWindow::Map() {
  if (mapped_) return;
  mapped_ = true;
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  // Raised at each mapping, so that sibling windows stacked above it meanwhile do not cover it.
  xcb_configure_window(x_->c, x_->window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  xcb_map_window(x_->c, x_->window);
  xcb_flush(x_->c);
}

// The shared image stays, so mapping again at the same size needs no new memory.
void X11SurfaceWindow::Unmap() {
  if (!mapped_) return;
  mapped_ = false;
  xcb_unmap_window(x_->c, x_->window);
  xcb_flush(x_->c);
}

bool X11SurfaceWindow::Present(const RgbBitmap& picture, std::span<const QRect> parts) {
  const int width = picture.Width(), height = picture.Height();
  // EnsureImage comes last, so a refused picture does not replace the image. A new image lacks the
  // parts not copied yet, which does not show because only copied parts are uploaded.
  if (!mapped_ || width != placed_.width() || height != placed_.height() || !EnsureImage(width, height)) return false;
  const QRect bounds(0, 0, width, height);
  for (const QRect& part : parts) {
    const QRect r = part & bounds;
    if (r.isEmpty()) continue;
    // QRect's bottom is inclusive. In a picture 100 wide, a part starting at x 10 reads row 2 from
    // byte 30 of that row and writes from byte (2 * 100 + 10) * 4 = 840 of the image.
    for (int y = r.top(); y <= r.bottom(); ++y)
      Rgb888ToRgb32(picture.Row(y) + r.left() * 3,
                    reinterpret_cast<uint32_t*>(x_->pixels + (size_t(y) * size_t(width) + size_t(r.left())) * 4),
                    r.width());
    // The part has the same offset in the image and in the window. The 0 before the segment asks
    // for no completion event.
    xcb_shm_put_image(x_->c, x_->window, x_->gc, uint16_t(width), uint16_t(height), int16_t(r.left()), int16_t(r.top()),
                      uint16_t(r.width()), uint16_t(r.height()), int16_t(r.left()), int16_t(r.top()), x_->depth,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, x_->segment, 0);
  }
  // One flush sends the requests of all parts together.
  xcb_flush(x_->c);
  return true;
}

bool X11SurfaceWindow::PresentAll(const RgbBitmap& picture) {
  const QRect all(0, 0, picture.Width(), picture.Height());
  return Present(picture, {&all, 1});
}

}  // namespace q905
