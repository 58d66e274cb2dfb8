#include "platform/widgets/X11WindowStacking.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if defined(SORVANA_WITH_XCB)
#include <xcb/xcb.h>
#endif
#if defined(_WIN32)
#include <windows.h>
#endif

namespace sorvana {

#if defined(SORVANA_WITH_XCB)
namespace {

// Longest window name read, in 32-bit units; a longer name matches no title we look for.
constexpr std::uint32_t kMaxNameLength = 1024;

// EWMH _NET_WM_STATE actions and the source indication of a normal application.
constexpr std::uint32_t kNetWmStateRemove = 0;
constexpr std::uint32_t kNetWmStateAdd = 1;
constexpr std::uint32_t kSourceApplication = 1;

// Replies and errors come from malloc.
struct FreeMemory {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, FreeMemory>;

// Replies are read with an error pointer so that a window which vanished meanwhile is
// not reported as an X error on the connection.
template <typename Reply, typename ReplyFunction, typename Cookie>
Owned<Reply> replyOf(xcb_connection_t* c, ReplyFunction replyFunction, Cookie cookie)
{
    xcb_generic_error_t* error = nullptr;
    Owned<Reply> reply{replyFunction(c, cookie, &error)};
    std::free(error);
    return reply;
}

enum class NameMatch { Absent, Differs, Equal };

NameMatch compareName(const xcb_get_property_reply_t* reply, bool utf8, const QString& title)
{
    if (!reply || reply->type == XCB_ATOM_NONE)
        return NameMatch::Absent;
    if (reply->format != 8 || reply->bytes_after != 0)
        return NameMatch::Differs;
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply));
    const int length = xcb_get_property_value_length(reply);
    const QString name = utf8 ? QString::fromUtf8(bytes, length) : QString::fromLatin1(bytes, length);
    return name == title ? NameMatch::Equal : NameMatch::Differs;
}

struct NameCookies {
    xcb_get_property_cookie_t netWmName;
    xcb_get_property_cookie_t wmName;
};

// The windows among `windows` whose name is `title`: _NET_WM_NAME in UTF-8 when the
// window has one, WM_NAME otherwise. All requests go out before the first reply is read.
std::vector<xcb_window_t> windowsNamed(xcb_connection_t* c, const std::vector<xcb_window_t>& windows,
                                       const QString& title, xcb_atom_t netWmName, xcb_atom_t utf8String)
{
    std::vector<NameCookies> cookies;
    cookies.reserve(windows.size());
    for (xcb_window_t w : windows)
        cookies.push_back({xcb_get_property(c, 0, w, netWmName, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxNameLength),
                           xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxNameLength)});
    std::vector<xcb_window_t> named;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto net = replyOf<xcb_get_property_reply_t>(c, xcb_get_property_reply, cookies[i].netWmName);
        const auto wm = replyOf<xcb_get_property_reply_t>(c, xcb_get_property_reply, cookies[i].wmName);
        NameMatch match = compareName(net.get(), true, title);
        if (match == NameMatch::Absent)
            match = compareName(wm.get(), wm && wm->type == utf8String, title);
        if (match == NameMatch::Equal)
            named.push_back(windows[i]);
    }
    return named;
}

// The children of all `parents`, in stacking order per parent.
std::vector<xcb_window_t> childrenOf(xcb_connection_t* c, const std::vector<xcb_window_t>& parents)
{
    std::vector<xcb_query_tree_cookie_t> cookies;
    cookies.reserve(parents.size());
    for (xcb_window_t parent : parents)
        cookies.push_back(xcb_query_tree(c, parent));
    std::vector<xcb_window_t> children;
    for (xcb_query_tree_cookie_t cookie : cookies) {
        const auto tree = replyOf<xcb_query_tree_reply_t>(c, xcb_query_tree_reply, cookie);
        if (!tree)
            continue;
        const xcb_window_t* first = xcb_query_tree_children(tree.get());
        children.insert(children.end(), first, first + xcb_query_tree_children_length(tree.get()));
    }
    return children;
}

std::vector<xcb_window_t> without(std::vector<xcb_window_t> windows, const std::vector<xcb_window_t>& removed)
{
    std::erase_if(windows, [&](xcb_window_t w) { return std::ranges::find(removed, w) != removed.end(); });
    return windows;
}

// Top-level windows titled `title` below `root`. A window manager reparents each client
// window into a frame, so where a child of the root does not bear the title, its own
// children are looked at too.
std::vector<xcb_window_t> topLevelsNamed(xcb_connection_t* c, xcb_window_t root, const QString& title,
                                         xcb_atom_t netWmName, xcb_atom_t utf8String)
{
    const std::vector<xcb_window_t> tops = childrenOf(c, {root});
    std::vector<xcb_window_t> found = windowsNamed(c, tops, title, netWmName, utf8String);
    const std::vector<xcb_window_t> clients = childrenOf(c, without(tops, found));
    const std::vector<xcb_window_t> framed = windowsNamed(c, clients, title, netWmName, utf8String);
    found.insert(found.end(), framed.begin(), framed.end());
    return found;
}

std::vector<xcb_window_t> rootWindows(xcb_connection_t* c)
{
    std::vector<xcb_window_t> roots;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        roots.push_back(it.data->root);
    return roots;
}

// Asks the window manager to add or remove the always-on-top state, the way EWMH says
// for a mapped window; the window keeps its place, size and activation.
void sendAboveState(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, bool above,
                    xcb_atom_t netWmState, xcb_atom_t netWmStateAbove)
{
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = netWmState;
    event.data.data32[0] = above ? kNetWmStateAdd : kNetWmStateRemove;
    event.data.data32[1] = netWmStateAbove;
    event.data.data32[2] = 0;
    event.data.data32[3] = kSourceApplication;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

// Ids of this program's own top-level windows titled `title`, as the X server knows them.
std::vector<xcb_window_t> ownWindowIds(const QString& title)
{
    std::vector<xcb_window_t> ids;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->title() == title && w->handle())
            ids.push_back(static_cast<xcb_window_t>(w->winId()));
    return ids;
}

xcb_connection_t* qtConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

X11WindowStacking::X11WindowStacking()
    : X11WindowStacking(qtConnection())
{
    m_sharesQtConnection = m_connection != nullptr;
}

X11WindowStacking::X11WindowStacking(xcb_connection_t* connection)
    : m_connection(connection)
{
    if (m_connection && xcb_connection_has_error(m_connection))
        m_connection = nullptr;
    if (m_connection)
        internAtoms();
}

void X11WindowStacking::internAtoms()
{
    const char* names[] = {"_NET_WM_NAME", "UTF8_STRING", "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"};
    std::uint32_t* atoms[] = {&m_netWmName, &m_utf8String, &m_netWmState, &m_netWmStateAbove};
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const auto reply = replyOf<xcb_intern_atom_reply_t>(m_connection, xcb_intern_atom_reply, cookies[i]);
        *atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
}

void X11WindowStacking::setTopmostOnDesktop(const QString& title, bool topmost)
{
    if (!m_connection || xcb_connection_has_error(m_connection) || m_netWmState == XCB_ATOM_NONE)
        return;
    const std::vector<xcb_window_t> own = m_sharesQtConnection ? ownWindowIds(title) : std::vector<xcb_window_t>{};
    for (xcb_window_t root : rootWindows(m_connection)) {
        const auto found = without(topLevelsNamed(m_connection, root, title, m_netWmName, m_utf8String), own);
        for (xcb_window_t window : found)
            sendAboveState(m_connection, root, window, topmost, m_netWmState, m_netWmStateAbove);
    }
    xcb_flush(m_connection);
}

#else  // no X11 client library

X11WindowStacking::X11WindowStacking() = default;

X11WindowStacking::X11WindowStacking(xcb_connection_t* connection)
    : m_connection(connection)
{
}

void X11WindowStacking::internAtoms() {}

#if defined(_WIN32)
// Every top-level window with that title outside this process goes into or out of the
// topmost band; no move, no resize, no activation.
void X11WindowStacking::setTopmostOnDesktop(const QString& title, bool topmost)
{
    const auto* name = reinterpret_cast<const wchar_t*>(title.utf16());
    for (HWND w = FindWindowExW(nullptr, nullptr, nullptr, name); w; w = FindWindowExW(nullptr, w, nullptr, name)) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process != GetCurrentProcessId())
            SetWindowPos(w, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}
#else
// Without a window-system client library only this program's own windows are reached.
void X11WindowStacking::setTopmostOnDesktop(const QString&, bool) {}
#endif

#endif

void X11WindowStacking::setTopmost(const QString& title, bool topmost)
{
    // Qt's flag for our own windows sends the same request for them and keeps Qt's
    // idea of the window's flags in step with the window manager's.
    m_own.setTopmost(title, topmost);
    setTopmostOnDesktop(title, topmost);
}

}  // namespace sorvana
