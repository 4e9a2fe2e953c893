// The preview server from outside: the built program runs `serve --demo` on a free port with its
// own temporary folders, and each test talks plain HTTP to it. Bad requests must be refused with
// a 4xx and change nothing; the link key must never reach the program's logs.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <regex>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Response {
    int status = 0;
    std::string body;
};

// One HTTP/1.1 exchange on a fresh connection, with the headers given as written.
Response exchange(int port, const std::string& method, const std::string& path,
                  const std::string& headers, const std::string& body = "") {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return {};
    }
    std::string request = method + " " + path + " HTTP/1.1\r\n" + headers +
                          "Connection: close\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\n\r\n" + body;
    for (std::size_t sent = 0; sent < request.size();) {
        ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += std::size_t(n);
    }
    std::string answer;
    char buffer[8192];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, std::size_t(n));
    close(fd);
    Response response;
    std::sscanf(answer.c_str(), "HTTP/1.1 %d", &response.status);
    std::size_t split = answer.find("\r\n\r\n");
    if (split != std::string::npos) response.body = answer.substr(split + 4);
    return response;
}

class ServeTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = fs::temp_directory_path() / ("larkspin-serve-test-" + std::to_string(getpid()));
        fs::create_directories(scratch_ / "state");
        fs::create_directories(scratch_ / "tmp");
        std::string state = "XDG_STATE_HOME=" + (scratch_ / "state").string();
        std::string tmp = "TMPDIR=" + (scratch_ / "tmp").string();
        std::vector<std::string> environment = {state, tmp, "HOME=" + scratch_.string()};
        for (char** e = environ; *e; ++e)
            if (!std::string_view(*e).starts_with("XDG_STATE_HOME=") &&
                !std::string_view(*e).starts_with("TMPDIR=") &&
                !std::string_view(*e).starts_with("HOME="))
                environment.push_back(*e);
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> words = {LARKSPIN_PROGRAM,
                                          "serve",
                                          "--demo",
                                          "--port",
                                          "0",
                                          "--now",
                                          "2026-12-14T10:00:00+01:00",
                                          "--tz",
                                          "Europe/Berlin"};
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (scratch_ / "out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (scratch_ / "err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_EQ(posix_spawn(&pid_, words[0].c_str(), &actions, nullptr, argv.data(), envp.data()),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 200 && port_ == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream out(scratch_ / "out");
            std::string line;
            std::smatch match;
            if (std::getline(out, line) &&
                std::regex_match(line, match, std::regex(R"(http://127\.0\.0\.1:(\d+)/)")))
                port_ = std::stoi(match[1]);
        }
        ASSERT_NE(port_, 0) << "the preview did not start";
    }

    static void TearDownTestSuite() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        std::error_code error;
        fs::remove_all(scratch_, error);
    }

    static std::string host() { return "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n"; }
    static std::string json() { return "Content-Type: application/json\r\n"; }
    static Response get(const std::string& path) { return exchange(port_, "GET", path, host()); }
    static Response post(const std::string& path, const std::string& body,
                         const std::string& extra = "") {
        return exchange(port_, "POST", path, host() + json() + extra, body);
    }
    // The desktop's state without the parts that change by themselves (the clock, the version).
    static std::string widgets() {
        std::string state = get("/api/state").body;
        std::size_t start = state.find("\"widgets\"");
        std::size_t end = state.find("\"links\"");
        return start == std::string::npos ? "" : state.substr(start, end - start);
    }
    static std::string widgetIds() {
        std::string state = widgets();
        std::string ids;
        std::regex id(R"re("id":"(\d+)","kind")re");
        for (auto it = std::sregex_iterator(state.begin(), state.end(), id);
             it != std::sregex_iterator(); ++it)
            ids += (*it)[1].str() + ",";
        return ids;
    }
    static std::string todayId() {
        std::string state = widgets();
        std::smatch match;
        std::regex_search(state, match,
                          std::regex(R"re("id":"(\d+)","kind":"[^"]*\.widget\.today")re"));
        return match[1];
    }

    static inline fs::path scratch_;
    static inline pid_t pid_ = 0;
    static inline int port_ = 0;
};

TEST_F(ServeTest, ServesThePageAndItsStateToItsOwnNames) {
    for (std::string name : std::vector<std::string>{"127.0.0.1", "localhost"}) {
        Response page =
            exchange(port_, "GET", "/", "Host: " + name + ":" + std::to_string(port_) + "\r\n");
        EXPECT_EQ(page.status, 200) << name;
        EXPECT_NE(page.body.find("<!doctype html>"), std::string::npos);
    }
    EXPECT_EQ(get("/app.js").status, 200);
    EXPECT_EQ(get("/api/state").status, 200);
}

TEST_F(ServeTest, RefusesAnotherHostName) {
    // A page of another site reaching this port through a rebound DNS name names its own host.
    for (std::string header :
         std::vector<std::string>{"Host: evil.example:" + std::to_string(port_) + "\r\n",
                                  "Host: 127.0.0.1:1\r\n", "Host: 127.0.0.1\r\n", std::string()}) {
        EXPECT_EQ(exchange(port_, "GET", "/api/state", header).status, 421) << header;
        EXPECT_EQ(exchange(port_, "GET", "/", header).status, 421) << header;
    }
    std::string before = widgetIds();
    Response added = exchange(port_, "POST", "/api/widgets", "Host: evil.example\r\n" + json(),
                              R"({"kind":"com.larkspin.mac.widget.today","family":"systemSmall"})");
    EXPECT_EQ(added.status, 421);
    EXPECT_EQ(widgetIds(), before);
}

TEST_F(ServeTest, RefusesChangesFromAnotherOrigin) {
    std::string before = widgets();
    const std::string add = R"({"kind":"com.larkspin.mac.widget.today","family":"systemSmall"})";
    for (std::string origin :
         std::vector<std::string>{"http://evil.example", "http://127.0.0.1:1", "null",
                                  "https://127.0.0.1:" + std::to_string(port_)}) {
        EXPECT_EQ(post("/api/widgets", add, "Origin: " + origin + "\r\n").status, 403) << origin;
        EXPECT_EQ(exchange(port_, "DELETE", "/api/widgets/1", host() + "Origin: " + origin + "\r\n")
                      .status,
                  403);
    }
    EXPECT_EQ(post("/api/widgets", add, "Sec-Fetch-Site: cross-site\r\n").status, 403);
    // A plain form can be sent across sites without asking; bodies must be JSON.
    EXPECT_EQ(exchange(port_, "POST", "/api/widgets",
                       host() + "Content-Type: application/x-www-form-urlencoded\r\n", "kind=x")
                  .status,
              415);
    EXPECT_EQ(exchange(port_, "POST", "/api/widgets", host() + "Content-Type: text/plain\r\n", add)
                  .status,
              415);
    EXPECT_EQ(widgets(), before);
}

TEST_F(ServeTest, AnUnknownWidgetIsNotFoundAndNothingChanges) {
    std::string before = widgets();
    for (std::string id :
         std::vector<std::string>{"999", "0", "-1", "abc", "1x", "99999999999999999999999"}) {
        EXPECT_EQ(get("/api/widgets/" + id + "/view").status, 404) << id;
        EXPECT_EQ(get("/api/widgets/" + id + "/image").status, 404) << id;
        EXPECT_EQ(get("/api/widgets/" + id + "/choices").status, 404) << id;
        EXPECT_EQ(post("/api/widgets/" + id + "/tap", R"({"x":10,"y":10})").status, 404) << id;
        EXPECT_EQ(post("/api/widgets/" + id + "/configuration", R"({"place":"today"})").status,
                  404);
        EXPECT_EQ(exchange(port_, "DELETE", "/api/widgets/" + id, host()).status, 404) << id;
    }
    EXPECT_EQ(
        post("/api/widgets", R"({"kind":"com.example.widget","family":"systemSmall"})").status,
        404);
    // Quick Actions is offered small and medium only.
    EXPECT_EQ(
        post("/api/widgets", R"({"kind":"com.larkspin.mac.widget.actions","family":"systemLarge"})")
            .status,
        422);
    EXPECT_EQ(
        post("/api/widgets/" + todayId() + "/configuration", R"({"place":"no-such-list"})").status,
        422);
    EXPECT_EQ(post("/api/widgets/" + todayId() + "/tap", R"({"x":-5,"y":10})").status, 422);
    EXPECT_EQ(get("/api/widgets/" + todayId() + "/view?entry=4800").status, 404);
    EXPECT_EQ(get("/api/widgets/" + todayId() + "/view?entry=x").status, 400);
    EXPECT_EQ(get("/api/widgets/" + todayId() + "/view?scheme=sepia").status, 400);
    EXPECT_EQ(widgets(), before);
}

TEST_F(ServeTest, MalformedBodiesAreRefusedWhole) {
    std::string before = widgets();
    const std::string today = "/api/widgets/" + todayId();
    struct Case {
        std::string path, body;
    } cases[] = {
        {"/api/widgets", "{\"kind\":"},
        {"/api/widgets", "not json"},
        {"/api/widgets", ""},
        {"/api/widgets", R"(["com.larkspin.mac.widget.today","systemSmall"])"},
        {"/api/widgets", R"({"kind":7,"family":"systemSmall"})"},
        {"/api/widgets", R"({"kind":"com.larkspin.mac.widget.today"})"},
        {"/api/widgets",
         R"({"kind":"com.larkspin.mac.widget.today","family":"systemSmall"} extra)"},
        {today + "/configuration", R"({"place":["work"]})"},
        {today + "/tap", R"({"x":"10","y":10})"},
        {today + "/tap", R"({"x":10})"},
        {"/api/clock", R"({"mode":"sometimes"})"},
        {"/api/clock", R"({"rate":-1})"},
        {"/api/clock", R"({"at":"noon"})"},
        {"/api/scenario", R"({"name":5})"},
        {"/api/scenario", R"({"name":"everything broken"})"},
    };
    for (const Case& c : cases) {
        Response response = post(c.path, c.body);
        EXPECT_GE(response.status, 400) << c.path << " " << c.body;
        EXPECT_LT(response.status, 500) << c.path << " " << c.body;
    }
    EXPECT_EQ(widgets(), before);
}

TEST_F(ServeTest, OversizedBodiesAreRefused) {
    std::string before = widgets();
    std::string big = R"({"kind":")" + std::string(64 * 1024, 'x') + R"(","family":"systemSmall"})";
    EXPECT_EQ(post("/api/widgets", big).status, 413);
    EXPECT_EQ(widgets(), before);
}

TEST_F(ServeTest, AGoodRequestStillChangesTheDesktop) {
    std::string before = widgetIds();
    Response added =
        post("/api/widgets", R"({"kind":"com.larkspin.mac.widget.today","family":"systemSmall"})",
             "Origin: http://127.0.0.1:" + std::to_string(port_) + "\r\n");
    ASSERT_EQ(added.status, 201);
    std::smatch id;
    ASSERT_TRUE(std::regex_search(added.body, id, std::regex(R"re("id":"(\d+)")re")));
    EXPECT_EQ(widgetIds(), before + id[1].str() + ",");
    EXPECT_EQ(exchange(port_, "DELETE", "/api/widgets/" + id[1].str(), host()).status, 200);
    EXPECT_EQ(widgetIds(), before);
}

TEST_F(ServeTest, TheLinkKeyNeverReachesTheLogs) {
    std::string state = widgets();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(
        state, match, std::regex(R"re("id":"(\d+)","kind":"[^"]*\.widget\.actions")re")));
    const std::string actions = match[1];
    // Tap every place of the Quick Actions widget that opens a link.
    std::string view = get("/api/widgets/" + actions + "/view").body;
    std::regex region(
        R"re(\{"x":([0-9.]+),"y":([0-9.]+),"width":([0-9.]+),"height":([0-9.]+),"kind":"link")re");
    int taps = 0;
    for (auto it = std::sregex_iterator(view.begin(), view.end(), region);
         it != std::sregex_iterator(); ++it) {
        double x = std::stod((*it)[1]) + std::stod((*it)[3]) / 2;
        double y = std::stod((*it)[2]) + std::stod((*it)[4]) / 2;
        Response tap = post("/api/widgets/" + actions + "/tap",
                            R"({"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}");
        EXPECT_EQ(tap.status, 200);
        ++taps;
    }
    ASSERT_GT(taps, 0);
    std::string after = get("/api/state").body;
    std::regex opened(R"re("url":"larkspin://widget/[^"]*key=([^"&]+))re");
    ASSERT_TRUE(std::regex_search(after, match, opened)) << "the page's log shows the opened link";
    const std::string key = match[1];
    ASSERT_FALSE(key.empty());
    // Neither the request log nor standard error carries it.
    std::size_t requests = after.find("\"requests\"");
    EXPECT_EQ(after.find(key, requests), std::string::npos);
    std::ifstream err(scratch_ / "err");
    std::stringstream log;
    log << err.rdbuf();
    EXPECT_EQ(log.str().find(key), std::string::npos);
}

} // namespace
