// Always-on-top requests for windows found by title. Off X11 the adapter reaches this
// program's own windows only; on X11 it is checked against a private Xvfb, with the
// other program's windows created over a plain connection and its requests caught on
// the root window, where a window manager would receive them.
#include "platform/widgets/X11WindowStacking.h"

#include <QProcess>
#include <QStandardPaths>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#if defined(SORVANA_WITH_XCB)
#include <xcb/xcb.h>
#endif

namespace sorvana {
namespace {

TEST(OwnWindowStackingOffX11, OnlyTheWindowWithTheExactTitleChanges)
{
    QWindow bAxis;
    bAxis.setTitle(kBAxisWindowTitle);
    QWindow similar;
    similar.setTitle(QStringLiteral("B-Achse 2"));
    X11WindowStacking stacking;

    raiseTopWindows(stacking);
    EXPECT_TRUE(bAxis.flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(similar.flags().testFlag(Qt::WindowStaysOnTopHint));

    lowerBWindow(stacking);
    EXPECT_FALSE(bAxis.flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(OwnWindowStackingOffX11, WithoutConnectionOwnWindowsAreStillReached)
{
    QWindow bAxis;
    bAxis.setTitle(kBAxisWindowTitle);
    X11WindowStacking stacking(nullptr);

    stacking.setTopmost(kBAxisWindowTitle, true);

    EXPECT_TRUE(bAxis.flags().testFlag(Qt::WindowStaysOnTopHint));
}

#if defined(SORVANA_WITH_XCB)

// A connection that failed is no connection: the windows of other programs are out of
// reach, this program's own are still reached by their exact title.
TEST(StackingWithBrokenConnection, OwnWindowsAreStillReached)
{
    xcb_connection_t* broken = xcb_connect("/nonexistent/display", nullptr);
    ASSERT_NE(xcb_connection_has_error(broken), 0);
    QWindow bAxis;
    bAxis.setTitle(kBAxisWindowTitle);
    QWindow dxf;  // stands for the drawing program's window, here one of ours
    dxf.setTitle(kDxfWindowTitle);
    QWindow other;
    other.setTitle(QStringLiteral("Teilkreis"));
    X11WindowStacking stacking(broken);

    raiseTopWindows(stacking);
    EXPECT_TRUE(bAxis.flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dxf.flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(other.flags().testFlag(Qt::WindowStaysOnTopHint));
    lowerBWindow(stacking);
    EXPECT_FALSE(bAxis.flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dxf.flags().testFlag(Qt::WindowStaysOnTopHint));

    xcb_disconnect(broken);
}

constexpr std::uint32_t kAdd = 1;
constexpr std::uint32_t kRemove = 0;
constexpr std::uint32_t kNormalApplication = 1;

struct FreeMemory {
    void operator()(void* p) const { std::free(p); }
};

// A private X server for one test suite, on a display number it picks itself.
class PrivateXServer {
public:
    // Empty when the server could not be started.
    QByteArray start()
    {
        // Without -noreset the server resets whenever its last client leaves, and the
        // next test's connection would race with that.
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                 QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!m_process.waitForStarted(10000))
            return {};
        // The server writes its display number once it accepts connections.
        QByteArray number;
        while (!number.contains('\n') && m_process.waitForReadyRead(10000))
            number += m_process.readAllStandardOutput();
        number = number.trimmed();
        return number.isEmpty() ? QByteArray() : ":" + number;
    }

    ~PrivateXServer()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
};

struct Connection {
    xcb_connection_t* c = nullptr;
    ~Connection() { if (c) xcb_disconnect(c); }
};

class StackingOnX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return;
        s_server = std::make_unique<PrivateXServer>();
        s_display = s_server->start();
    }

    static void TearDownTestSuite()
    {
        s_server.reset();
        s_display.clear();
    }

    void SetUp() override
    {
        if (!s_server)
            GTEST_SKIP() << "Xvfb is not installed, so there is no X server to test against";
        ASSERT_FALSE(s_display.isEmpty()) << "Xvfb did not start";
        m_desk.c = xcb_connect(s_display.constData(), nullptr);
        m_program.c = xcb_connect(s_display.constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_desk.c), 0);
        ASSERT_EQ(xcb_connection_has_error(m_program.c), 0);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_desk.c)).data->root;
        m_netWmName = atom("_NET_WM_NAME");
        m_utf8String = atom("UTF8_STRING");
    }

    xcb_atom_t atom(const char* name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, FreeMemory> reply{xcb_intern_atom_reply(
            m_desk.c, xcb_intern_atom(m_desk.c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr)};
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // A mapped window of the other program; a name left out is not set at all.
    xcb_window_t createWindow(xcb_window_t parent, const std::optional<QByteArray>& netWmName,
                              const std::optional<QByteArray>& wmName = std::nullopt)
    {
        const xcb_window_t w = xcb_generate_id(m_desk.c);
        xcb_create_window(m_desk.c, XCB_COPY_FROM_PARENT, w, parent, 10, 10, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (netWmName)
            xcb_change_property(m_desk.c, XCB_PROP_MODE_REPLACE, w, m_netWmName, m_utf8String, 8,
                                static_cast<std::uint32_t>(netWmName->size()), netWmName->constData());
        if (wmName)
            xcb_change_property(m_desk.c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                static_cast<std::uint32_t>(wmName->size()), wmName->constData());
        xcb_map_window(m_desk.c, w);
        return w;
    }

    // Takes the window manager's place: requests to change a top-level window's state
    // are sent to the root with these masks.
    void actAsWindowManager()
    {
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        std::unique_ptr<xcb_generic_error_t, FreeMemory> error{xcb_request_check(
            m_desk.c, xcb_change_window_attributes_checked(m_desk.c, m_root, XCB_CW_EVENT_MASK, &mask))};
        ASSERT_FALSE(error) << "another client already manages the windows";
    }

    // The client messages that reached the root so far. A round trip on the program's
    // connection makes sure the server has handled its requests; one on ours makes sure
    // every event sent before has been read.
    std::vector<xcb_client_message_event_t> caughtMessages()
    {
        std::free(xcb_get_input_focus_reply(m_program.c, xcb_get_input_focus(m_program.c), nullptr));
        std::free(xcb_get_input_focus_reply(m_desk.c, xcb_get_input_focus(m_desk.c), nullptr));
        std::vector<xcb_client_message_event_t> messages;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_desk.c)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE)
                messages.push_back(*reinterpret_cast<xcb_client_message_event_t*>(event));
            std::free(event);
        }
        return messages;
    }

    static inline std::unique_ptr<PrivateXServer> s_server;
    static inline QByteArray s_display;
    Connection m_desk;     // the other program and the window manager
    Connection m_program;  // this program's connection, handed to the adapter
    xcb_window_t m_root = 0;
    xcb_atom_t m_netWmName = 0;
    xcb_atom_t m_utf8String = 0;
};

TEST_F(StackingOnX11, SendsTheStateRequestForEachWindowWithTheTitle)
{
    const xcb_window_t dxf = createWindow(m_root, QByteArray("DXF erstellen"));
    const xcb_window_t second = createWindow(m_root, QByteArray("DXF erstellen"));
    createWindow(m_root, QByteArray("B-Achse"));
    actAsWindowManager();
    X11WindowStacking stacking(m_program.c);

    for (const bool topmost : {true, false}) {
        stacking.setTopmost(kDxfWindowTitle, topmost);
        const auto messages = caughtMessages();
        ASSERT_EQ(messages.size(), 2u) << "topmost " << topmost;
        std::vector<xcb_window_t> windows;
        for (const xcb_client_message_event_t& m : messages) {
            windows.push_back(m.window);
            EXPECT_EQ(m.type, atom("_NET_WM_STATE"));
            EXPECT_EQ(m.format, 32);
            EXPECT_EQ(m.data.data32[0], topmost ? kAdd : kRemove);
            EXPECT_EQ(m.data.data32[1], atom("_NET_WM_STATE_ABOVE"));
            EXPECT_EQ(m.data.data32[2], 0u);
            EXPECT_EQ(m.data.data32[3], kNormalApplication);
        }
        EXPECT_EQ(windows, (std::vector<xcb_window_t>{dxf, second})) << "in stacking order";
    }
}

TEST_F(StackingOnX11, NoWindowWithTheTitleSendsNothing)
{
    createWindow(m_root, QByteArray("B-Achse"));
    actAsWindowManager();
    X11WindowStacking stacking(m_program.c);

    stacking.setTopmost(kDxfWindowTitle, true);

    EXPECT_TRUE(caughtMessages().empty());
    EXPECT_EQ(xcb_connection_has_error(m_program.c), 0);
}

// Which windows count as bearing a title: names as the other program set them.
struct TitleCase {
    const char* what;
    std::optional<QByteArray> netWmName;
    std::optional<QByteArray> wmName;
    bool framed;
    QString searched;
    bool found;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.what; }

class TitleMatchOnX11 : public StackingOnX11, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleMatchOnX11, RequestGoesToTheClientWindowOnlyOnExactMatch)
{
    const TitleCase& c = GetParam();
    xcb_window_t parent = m_root;
    if (c.framed)
        parent = createWindow(m_root, std::nullopt);  // a window manager's frame, without a name
    const xcb_window_t client = createWindow(parent, c.netWmName, c.wmName);
    actAsWindowManager();
    X11WindowStacking stacking(m_program.c);

    stacking.setTopmost(c.searched, true);

    const auto messages = caughtMessages();
    if (!c.found) {
        EXPECT_TRUE(messages.empty());
        return;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].window, client);
}

INSTANTIATE_TEST_SUITE_P(Cases, TitleMatchOnX11, ::testing::Values(
    TitleCase{"UTF-8 name", QByteArray("DXF erstellen"), std::nullopt, false, kDxfWindowTitle, true},
    TitleCase{"only the old name", std::nullopt, QByteArray("DXF erstellen"), false, kDxfWindowTitle, true},
    TitleCase{"UTF-8 name counts before the old one", QByteArray("DXF erstellen"), QByteArray("Ohne Titel"), false, kDxfWindowTitle, true},
    TitleCase{"UTF-8 name wins over the old one", QByteArray("DXF erstellen - Teil"), QByteArray("DXF erstellen"), false, kDxfWindowTitle, false},
    TitleCase{"UTF-8 name with umlaut", QByteArray("Fr\xC3\xA4sen"), std::nullopt, false, QStringLiteral("Fräsen"), true},
    TitleCase{"old name in Latin-1 with umlaut", std::nullopt, QByteArray("Fr\xE4sen"), false, QStringLiteral("Fräsen"), true},
    TitleCase{"case differs", QByteArray("dxf erstellen"), std::nullopt, false, kDxfWindowTitle, false},
    TitleCase{"longer title", QByteArray("DXF erstellen 2"), std::nullopt, false, kDxfWindowTitle, false},
    TitleCase{"trailing blank", QByteArray("DXF erstellen "), std::nullopt, false, kDxfWindowTitle, false},
    TitleCase{"beginning of the title only", QByteArray("DXF"), std::nullopt, false, kDxfWindowTitle, false},
    TitleCase{"no name at all", std::nullopt, std::nullopt, false, kDxfWindowTitle, false},
    TitleCase{"long name one byte longer than a long title", QByteArray(4097, 'D'), std::nullopt, false, QString(4096, u'D'), false},
    TitleCase{"client inside a frame", QByteArray("DXF erstellen"), std::nullopt, true, kDxfWindowTitle, true},
    TitleCase{"old name inside a frame", std::nullopt, QByteArray("DXF erstellen"), true, kDxfWindowTitle, true}));

#endif  // SORVANA_WITH_XCB

}  // namespace
}  // namespace sorvana
