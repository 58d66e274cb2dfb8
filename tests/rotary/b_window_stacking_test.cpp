// The B-axis window and the drawing program's window "DXF erstellen" on a real X server:
// lowering and raising them by title asks the window manager for the state change of
// exactly those windows and neither moves them nor takes the input focus.
#include "platform/WindowStacking.h"
#include "platform/widgets/X11WindowStacking.h"

#include <QProcess>
#include <QRect>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if defined(SORVANA_WITH_XCB)
#include <xcb/xcb.h>

namespace sorvana {
namespace {

// libxcb allocates replies, errors and events with malloc, so they have to go back through free;
// the default deleter of unique_ptr would call delete on them.
struct FreeMemory {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, FreeMemory>;

// Two clients share one private server. desk_ owns the windows and plays the window manager, while
// program_ is the connection handed to the code under test, so what that code sends can be
// observed from outside.
class StackingOfTwoWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is. That
        // is why the connections start as null and the server's state is checked there.
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "Xvfb is not installed, so there is no X server to test against";
        server_.setStandardErrorFile(QProcess::nullDevice());
        // With -displayfd 1 the server picks a free display number itself and writes it to
        // standard output, so parallel runs do not collide on a fixed number.
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                               QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp"), QStringLiteral("-noreset")});
        ASSERT_TRUE(server_.waitForStarted(10000));
        QByteArray number;
        // The number may arrive in pieces, so reading goes on until its line end or until nothing
        // comes for ten seconds. An output of "7\n" gives the display ":7".
        while (!number.contains('\n') && server_.waitForReadyRead(10000))
            number += server_.readAllStandardOutput();
        ASSERT_FALSE(number.trimmed().isEmpty()) << "Xvfb did not start";
        const QByteArray display = ":" + number.trimmed();
        desk_ = xcb_connect(display.constData(), nullptr);
        program_ = xcb_connect(display.constData(), nullptr);
        // xcb_connect returns an object even when it fails, so the failure shows only in this
        // query, not as a null pointer.
        ASSERT_EQ(xcb_connection_has_error(desk_), 0);
        ASSERT_EQ(xcb_connection_has_error(program_), 0);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(desk_)).data->root;
    }

    void TearDown() override
    {
        // The clients leave before the server is stopped. If it does not end within five seconds
        // of terminate, it is killed, so no server outlives the test.
        if (desk_)
            xcb_disconnect(desk_);
        if (program_)
            xcb_disconnect(program_);
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000)) {
                server_.kill();
                server_.waitForFinished(5000);
            }
        }
    }

    xcb_atom_t atom(const char* name)
    {
        Owned<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
            desk_, xcb_intern_atom(desk_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr)};
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    xcb_window_t createWindow(const QByteArray& title, std::int16_t x, std::int16_t y)
    {
        // The window is mapped without a window manager present, so it appears at once and exactly
        // at x, y. The title is stored as UTF-8 in _NET_WM_NAME.
        const xcb_window_t w = xcb_generate_id(desk_);
        xcb_create_window(desk_, XCB_COPY_FROM_PARENT, w, root_, x, y, 300, 120, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(desk_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            static_cast<std::uint32_t>(title.size()), title.constData());
        xcb_map_window(desk_, w);
        return w;
    }

    QRect geometryOf(xcb_window_t w)
    {
        Owned<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(desk_, xcb_get_geometry(desk_, w), nullptr)};
        return g ? QRect(g->x, g->y, g->width, g->height) : QRect();
    }

    xcb_window_t focus()
    {
        Owned<xcb_get_input_focus_reply_t> f{xcb_get_input_focus_reply(desk_, xcb_get_input_focus(desk_), nullptr)};
        return f ? f->focus : xcb_window_t{XCB_NONE};
    }

    // Requests that reached the root, where a window manager would take them: window and
    // whether it is to be put above (true) or taken down (false).
    std::vector<std::pair<xcb_window_t, bool>> caughtRequests()
    {
        // The reply on program_ proves that the server has handled all that program_ sent before.
        // The reply on desk_ then brings the resulting events into its queue, where polling finds
        // them. Without both round trips the list could come back too short.
        std::free(xcb_get_input_focus_reply(program_, xcb_get_input_focus(program_), nullptr));
        std::free(xcb_get_input_focus_reply(desk_, xcb_get_input_focus(desk_), nullptr));
        std::vector<std::pair<xcb_window_t, bool>> out;
        const xcb_atom_t above = atom("_NET_WM_STATE_ABOVE");
        while (xcb_generic_event_t* event = xcb_poll_for_event(desk_)) {
            // The top bit marks events sent by another client, as these messages are, and has to
            // be masked off before comparing.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
                // data32[1] names the state to change and data32[0] the action: 1 adds it, 0
                // removes it.
                if (m->type == atom("_NET_WM_STATE") && m->data.data32[1] == above)
                    out.emplace_back(m->window, m->data.data32[0] == 1);
            }
            std::free(event);
        }
        return out;
    }

    QProcess server_;
    xcb_connection_t* desk_ = nullptr;
    xcb_connection_t* program_ = nullptr;
    xcb_window_t root_ = 0;
};

TEST_F(StackingOfTwoWindows, LoweredAndRaisedByTitleWithoutMovingOrFocusing)
{
    // The windows are mapped before the root's redirect is selected; afterwards a map request
    // could be diverted to its holder.
    const xcb_window_t bAxis = createWindow("B-Achse", 40, 300);
    const xcb_window_t dxf = createWindow("DXF erstellen", 400, 50);
    const xcb_window_t other = createWindow("Teilkreis", 100, 100);
    xcb_set_input_focus(desk_, XCB_INPUT_FOCUS_POINTER_ROOT, other, XCB_CURRENT_TIME);
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Only one client may hold the redirect on the root, so the request is checked: an error would
    // mean that desk_ does not receive what a window manager would.
    Owned<xcb_generic_error_t> error{
        xcb_request_check(desk_, xcb_change_window_attributes_checked(desk_, root_, XCB_CW_EVENT_MASK, &mask))};
    ASSERT_FALSE(error);
    const QRect bBefore = geometryOf(bAxis);
    const QRect dxfBefore = geometryOf(dxf);
    ASSERT_EQ(focus(), other);
    X11WindowStacking stacking(program_);

    lowerBWindow(stacking);
    // Reading empties the queue, so the next comparison sees the raising alone. "Teilkreis" must
    // not turn up in either list.
    EXPECT_EQ(caughtRequests(), (std::vector<std::pair<xcb_window_t, bool>>{{bAxis, false}}));

    raiseTopWindows(stacking);
    EXPECT_EQ(caughtRequests(), (std::vector<std::pair<xcb_window_t, bool>>{{bAxis, true}, {dxf, true}}));

    EXPECT_EQ(geometryOf(bAxis), bBefore);
    EXPECT_EQ(geometryOf(dxf), dxfBefore);
    EXPECT_EQ(focus(), other) << "no window was activated";
    EXPECT_EQ(xcb_connection_has_error(program_), 0);
}

}  // namespace
}  // namespace sorvana

#endif  // SORVANA_WITH_XCB
