// The preview server from outside: the built program runs `serve --demo` on a free port with its
// own temporary folders, and each test talks plain HTTP to it. Bad requests must be refused with
// a 4xx and change nothing; the link key must never reach the program's logs.
#include <gtest/gtest.h>

#include "JsonQuery.h"
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <regex>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Response {
    int status = 0;
    std::string head;
    std::string body;
};

// A fresh connection to the server on loopback; -1 when none is made.
int connectTo(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    return -1;
}

// One HTTP/1.1 exchange on a fresh connection, with the headers given as written.
Response exchange(int port, const std::string& method, const std::string& path,
                  const std::string& headers, const std::string& body = "") {
    int fd = connectTo(port);
    if (fd < 0) return {};
    // An answer that never comes fails the test rather than hanging it.
    timeval limit{20, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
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
    if (split != std::string::npos) {
        response.head = answer.substr(0, split);
        response.body = answer.substr(split + 4);
    }
    return response;
}

// Sends `bytes` on a fresh connection as they stand, says it will send no more, and returns
// everything the server answers until it closes (or 5 s pass).
std::string rawExchange(int port, const std::string& bytes) {
    int fd = connectTo(port);
    if (fd < 0) return {};
    for (std::size_t sent = 0; sent < bytes.size();) {
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += std::size_t(n);
    }
    shutdown(fd, SHUT_WR);
    std::string answer;
    char buffer[8192];
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, 200) <= 0) continue;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, std::size_t(n));
    }
    close(fd);
    return answer;
}

// The statuses of the responses in what a server answered, in order.
std::vector<int> statusesIn(const std::string& answer) {
    std::vector<int> statuses;
    // A response may follow the last one's body directly.
    std::regex statusLine(R"(HTTP/1\.1 (\d{3}) )");
    for (auto it = std::sregex_iterator(answer.begin(), answer.end(), statusLine);
         it != std::sregex_iterator(); ++it)
        statuses.push_back(std::stoi((*it)[1]));
    return statuses;
}

// The environment of a preview of our own: its state and temporary folders under `scratch`,
// and `path` (when given) in front of PATH.
std::vector<std::string> environmentFor(const fs::path& scratch, const std::string& path = "") {
    std::vector<std::string> environment = {"XDG_STATE_HOME=" + (scratch / "state").string(),
                                            "TMPDIR=" + (scratch / "tmp").string(),
                                            "HOME=" + scratch.string()};
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        if (entry.starts_with("PATH=") && !path.empty())
            environment.push_back(path + ":" + std::string(entry.substr(5)));
        else if (!entry.starts_with("XDG_STATE_HOME=") && !entry.starts_with("TMPDIR=") &&
                 !entry.starts_with("HOME="))
            environment.push_back(*e);
    }
    return environment;
}

// Starts the program with these words, its output and errors going to files.
pid_t spawn(std::vector<std::string> words, std::vector<std::string> environment,
            const fs::path& out, const fs::path& err) {
    fs::create_directories(out.parent_path() / "state");
    fs::create_directories(out.parent_path() / "tmp");
    std::vector<char*> envp, argv;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    if (posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The port a starting preview prints on its first line; 0 when it printed none in 10 s.
int portOf(const fs::path& out) {
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(out);
        std::string line;
        std::smatch match;
        if (std::getline(in, line) &&
            std::regex_match(line, match, std::regex(R"(http://127\.0\.0\.1:(\d+)/)")))
            return std::stoi(match[1]);
    }
    return 0;
}

// The shared folder a preview names on standard error.
fs::path sharedFolderOf(const fs::path& err) {
    std::string log = contentOf(err);
    std::smatch match;
    std::regex_search(log, match, std::regex(R"(Shared folder: (.*) \(demo\))"));
    return match[1].str();
}

// The exit status of a process that ends within 10 s; -1 when it does not (it is then killed).
int exitOf(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// Stops a server and expects it to end cleanly: under a sanitizer a finding changes the exit
// status, and what the server said on standard error (the report) is shown then.
void expectStopsCleanly(pid_t pid, const fs::path& err) {
    kill(pid, SIGTERM);
    int status = exitOf(pid);
    EXPECT_EQ(status, 0) << contentOf(err);
}

// Waits up to 10 s for `done` to hold, asking every 50 ms.
template <class Done> bool eventually(Done done) {
    for (int i = 0; i < 200; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

const std::vector<std::string> serveAtAFixedMoment = {
    LARKSPIN_PROGRAM, "serve",        "--demo", "--port", "0", "--now", "2026-12-14T10:00:00+01:00",
    "--tz",           "Europe/Berlin"};

class ServeTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = fs::temp_directory_path() / ("larkspin-serve-test-" + std::to_string(getpid()));
        fs::create_directories(scratch_);
        pid_ = spawn(serveAtAFixedMoment, environmentFor(scratch_), scratch_ / "out",
                     scratch_ / "err");
        ASSERT_NE(pid_, 0);
        port_ = portOf(scratch_ / "out");
        ASSERT_NE(port_, 0) << "the preview did not start";
    }

    static void TearDownTestSuite() {
        if (pid_ > 0) expectStopsCleanly(pid_, scratch_ / "err");
        std::error_code error;
        fs::remove_all(scratch_, error);
    }

    static std::string host() { return "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n"; }
    static std::string json() { return "Content-Type: application/json\r\n"; }
    // What the page sends with every change, and another site's page cannot.
    static std::string proof() { return "X-Larkspin-Preview: 1\r\n"; }
    static Response get(const std::string& path) { return exchange(port_, "GET", path, host()); }
    static Response post(const std::string& path, const std::string& body,
                         const std::string& extra = "") {
        return exchange(port_, "POST", path, host() + json() + proof() + extra, body);
    }
    static Response remove(const std::string& path, const std::string& extra = "") {
        return exchange(port_, "DELETE", path, host() + proof() + extra);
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
        EXPECT_EQ(remove("/api/widgets/1", "Origin: " + origin + "\r\n").status, 403);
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

TEST_F(ServeTest, AChangeWithoutTheProofHeaderIsRefused) {
    // What a page of another site can send without asking first: a form (form-encoded or plain
    // text, the latter able to carry a JSON body), or a fetch without custom headers. Browsers
    // may leave out Origin and Sec-Fetch-Site (old ones, or privacy settings), so the header
    // alone must keep them out.
    std::string before = widgets();
    const std::string add = R"({"kind":"com.larkspin.mac.widget.today","family":"systemSmall"})";
    const std::string today = "/api/widgets/" + todayId();
    struct Case {
        std::string method, path, type, body;
    } cases[] = {
        {"POST", "/api/widgets", "application/x-www-form-urlencoded", "kind=x&family=systemSmall"},
        {"POST", "/api/widgets", "text/plain", add},
        {"POST", "/api/widgets", "multipart/form-data; boundary=b", "--b--"},
        {"POST", "/api/widgets", "application/json", add},
        {"POST", "/api/clock", "text/plain", R"({"at":0,"rate":0})"},
        {"POST", "/api/clock", "application/json", R"({"at":0,"rate":0})"},
        {"POST", "/api/scenario", "application/json", R"({"name":"empty"})"},
        {"POST", today + "/tap", "application/json", R"({"x":10,"y":10})"},
        {"POST", today + "/configuration", "application/json", R"({"place":"today"})"},
        {"DELETE", today, "", ""},
    };
    for (const Case& c : cases) {
        std::string headers = host() + (c.type.empty() ? "" : "Content-Type: " + c.type + "\r\n");
        int status = exchange(port_, c.method, c.path, headers, c.body).status;
        EXPECT_TRUE(status == 403 || status == 415) << c.method << " " << c.path << " " << c.type;
    }
    EXPECT_EQ(widgets(), before);
    // The clock still runs.
    EXPECT_FALSE(std::regex_search(get("/api/state").body, std::regex(R"("rate":0(\.0)?[,}])")));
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
        EXPECT_EQ(remove("/api/widgets/" + id).status, 404) << id;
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

// A strip asked for with a parameter out of its range says which parameter it was.
TEST_F(ServeTest, ABadStripParameterIsNamed) {
    const std::string strip = "/api/widgets/" + todayId() + "/transition?from=0&fromg=1";
    struct Case {
        std::string query, named;
    } cases[] = {
        {"&frames=many", "frames"}, {"&frames=31", "frames"}, {"&frames=99999999999", "frames"},
        {"&scale=3", "scale"},      {"&scale=x", "scale"},    {"&g=-1", "g"},
        {"&entry=1.5", "entry"},
    };
    for (const Case& c : cases) {
        Response response = get(strip + c.query);
        EXPECT_EQ(response.status, 400) << c.query;
        EXPECT_NE(response.body.find(R"("error":")" + c.named + " "), std::string::npos)
            << c.query << ": " << response.body;
    }
}

// A request refused before its body was read must not leave that body to be read as the next
// request: a page of another site can send a body of its choosing (a no-cors fetch of plain
// text), and a whole request hidden in it would otherwise run with this server's own headers.
TEST_F(ServeTest, ARefusedRequestsBodyNeverRunsAsARequest) {
    const std::string add = R"({"kind":"com.larkspin.mac.widget.today","family":"systemSmall"})";
    const std::string smuggled = "POST /api/widgets HTTP/1.1\r\n" + host() + json() + proof() +
                                 "Content-Length: " + std::to_string(add.size()) + "\r\n\r\n" + add;
    const std::string today = "/api/widgets/" + todayId();
    const std::string otherSite = "Sec-Fetch-Site: cross-site\r\n";
    struct Case {
        int status;
        std::string method, path, headers;
        std::size_t length; // the Content-Length claimed (0: the smuggled request's own)
    } cases[] = {
        {421, "POST", "/api/widgets", "Host: evil.example\r\n" + json() + proof(), 0},
        {403, "POST", "/api/widgets", host() + json(), 0},
        {403, "POST", "/api/widgets", host() + json() + proof() + "Origin: http://evil.example\r\n",
         0},
        {403, "GET", "/api/state", host() + otherSite, 0},
        {403, "GET", today + "/image", host() + otherSite, 0},
        {415, "POST", "/api/scenario", host() + "Content-Type: text/plain\r\n" + proof(), 0},
        {404, "POST", "/api/nothing", host() + json() + proof(), 0},
        {404, "DELETE", "/api/widgets/999", host() + proof(), 0},
        {404, "PUT", "/api/widgets", host() + json() + proof(), 0},
        {400, "POST", today + "/tap", host() + json() + proof(), 0},
        {400, "GET", "/api/state", host(), 0},
        {413, "POST", "/api/widgets", host() + json() + proof(), 100000},
        {414, "GET", "/api/state?" + std::string(10000, 'q'), host(), 0},
    };
    const std::string before = widgetIds();
    for (const Case& c : cases) {
        std::size_t length = c.length ? c.length : smuggled.size();
        std::string request = c.method + " " + c.path + " HTTP/1.1\r\n" + c.headers +
                              "Content-Length: " + std::to_string(length) + "\r\n\r\n" + smuggled;
        std::vector<int> statuses = statusesIn(rawExchange(port_, request));
        EXPECT_EQ(statuses, std::vector<int>{c.status}) << c.method << " " << c.path.substr(0, 40);
    }
    EXPECT_EQ(widgetIds(), before);
}

TEST_F(ServeTest, OnlyThePagesOwnSiteReadsTheApi) {
    const std::string today = "/api/widgets/" + todayId();
    for (std::string site : {"cross-site", "same-site"})
        for (std::string path : {std::string("/api/state"), std::string("/api/events"),
                                 today + "/view", today + "/image", today + "/picture?entry=0",
                                 today + "/transition?from=0&fromg=1&entry=1", today + "/choices",
                                 std::string("/api/gallery/image?kind=k&family=systemSmall")})
            EXPECT_EQ(
                exchange(port_, "GET", path, host() + "Sec-Fetch-Site: " + site + "\r\n").status,
                403)
                << site << " " << path;
    // The page itself may be opened from a link anywhere; the page's own requests, and programs
    // that send no Sec-Fetch-* headers, are answered.
    EXPECT_EQ(exchange(port_, "GET", "/", host() + "Sec-Fetch-Site: cross-site\r\n").status, 200);
    EXPECT_EQ(
        exchange(port_, "GET", "/api/state", host() + "Sec-Fetch-Site: same-origin\r\n").status,
        200);
    EXPECT_EQ(get(today + "/image").status, 200);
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
    EXPECT_EQ(remove("/api/widgets/" + id[1].str()).status, 200);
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

TEST_F(ServeTest, ASecondServerOnTheSamePortCannotListen) {
    fs::path scratch = scratch_ / "second";
    fs::create_directories(scratch);
    std::vector<std::string> words = {LARKSPIN_PROGRAM, "serve", "--port", std::to_string(port_)};
    pid_t second = spawn(words, environmentFor(scratch), scratch / "out", scratch / "err");
    ASSERT_NE(second, 0);
    EXPECT_EQ(exitOf(second), 1);
    EXPECT_NE(contentOf(scratch / "err").find("cannot listen"), std::string::npos)
        << contentOf(scratch / "err");
    EXPECT_EQ(get("/api/state").status, 200);
}

// Event streams are bounded, the page and API answer while they are all open, and a stream
// whose client has gone gives its place back.
TEST_F(ServeTest, OpenEventStreamsAreBoundedAndGiveTheirPlaceBack) {
    auto openStream = [] {
        int fd = connectTo(port_);
        if (fd < 0) return std::pair(-1, 0);
        std::string request = "GET /api/events HTTP/1.1\r\n" + host() + "\r\n";
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char head[64] = {};
        recv(fd, head, sizeof head - 1, 0);
        int status = 0;
        std::sscanf(head, "HTTP/1.1 %d", &status);
        return std::pair(fd, status);
    };
    std::vector<int> streams;
    int refused = 0;
    for (int i = 0; i < 120 && refused == 0; ++i) {
        auto [fd, status] = openStream();
        ASSERT_GE(fd, 0);
        if (status == 200) streams.push_back(fd);
        if (status != 200) {
            EXPECT_EQ(status, 503);
            refused = status;
            close(fd);
        }
    }
    EXPECT_GE(streams.size(), 64u);
    EXPECT_EQ(refused, 503);
    EXPECT_EQ(get("/").status, 200);
    EXPECT_EQ(get("/api/state").status, 200);
    EXPECT_EQ(get("/api/widgets/" + todayId() + "/view").status, 200);
    for (int fd : streams)
        close(fd);
    EXPECT_TRUE(eventually([&] {
        auto [fd, status] = openStream();
        if (fd >= 0) close(fd);
        return status == 200;
    }));
}

// A client that sends its request a byte at a time is cut off, however steadily it sends.
TEST_F(ServeTest, ATricklingRequestIsCutOff) {
    int fd = connectTo(port_);
    ASSERT_GE(fd, 0);
    std::string endless = "GET /api/state HTTP/1.1\r\n" + host() + "X-Slow: ";
    bool cut = false;
    for (std::size_t i = 0; i < 200 && !cut; ++i) {
        char byte = i < endless.size() ? endless[i] : 'a';
        cut = send(fd, &byte, 1, MSG_NOSIGNAL) != 1;
        pollfd closed{fd, POLLIN, 0};
        cut = cut || poll(&closed, 1, 100) > 0;
    }
    close(fd);
    EXPECT_TRUE(cut) << "20 s of trickling kept the connection";
}

// A preview of its own: started without --now, with --open-links and an opener that fails
// loudly, repeating the link it was given.
class OwnServeTest : public ServeTest {
protected:
    void SetUp() override { start(scratch_ / "own"); }
    void start(const fs::path& folder, const std::vector<std::string>& options = {}) {
        scratch = folder;
        fs::create_directories(scratch / "bin");
        std::ofstream opener(scratch / "bin" / "xdg-open");
        opener << "#!/bin/sh\necho \"cannot open $1\" >&2\nexit 4\n";
        opener.close();
        fs::permissions(scratch / "bin" / "xdg-open", fs::perms::owner_all);
        std::vector<std::string> words = {LARKSPIN_PROGRAM, "serve", "--demo",
                                          "--port",         "0",     "--open-links"};
        words.insert(words.end(), options.begin(), options.end());
        pid = spawn(words, environmentFor(scratch, (scratch / "bin").string()), scratch / "out",
                    scratch / "err");
        ASSERT_NE(pid, 0);
        port = portOf(scratch / "out");
        ASSERT_NE(port, 0);
        shared = sharedFolderOf(scratch / "err");
        ASSERT_FALSE(shared.empty());
    }
    void TearDown() override {
        if (pid > 0) expectStopsCleanly(pid, scratch / "err");
    }
    Response ownGet(const std::string& path) {
        return exchange(port, "GET", path, "Host: 127.0.0.1:" + std::to_string(port) + "\r\n");
    }
    Response ownSend(const std::string& method, const std::string& path,
                     const std::string& body = "") {
        std::string headers = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n" + proof();
        if (!body.empty()) headers += json();
        return exchange(port, method, path, headers, body);
    }
    std::string ownView(const std::string& id) {
        return ownGet("/api/widgets/" + id + "/view").body;
    }
    // The tap body that hits the middle of the widget's first tick button; "" when it has none.
    std::string tickTap(const std::string& id) {
        std::string view = ownView(id);
        std::smatch region;
        if (!std::regex_search(
                view, region,
                std::regex(
                    R"re(\{"x":([0-9.]+),"y":([0-9.]+),"width":([0-9.]+),"height":([0-9.]+),"kind":"button")re")))
            return "";
        double x = std::stod(region[1]) + std::stod(region[3]) / 2;
        double y = std::stod(region[2]) + std::stod(region[4]) / 2;
        return R"({"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}";
    }
    // What the page shows of each widget that a change could alter: id, kind, size and list.
    std::string ownPlacements() {
        std::string found;
        JsonQuery state = JsonQuery::parse(ownGet("/api/state").body);
        for (const auto& widget : state["widgets"])
            found += widget["id"].get<std::string>() + " " + widget["kind"].get<std::string>() +
                     " " + widget["family"].get<std::string>() + " " +
                     widget.value("placeName", "") + ",";
        return found;
    }
    std::string ownWidget(const char* kind) {
        std::string state = ownGet("/api/state").body;
        std::smatch match;
        std::regex_search(
            state, match,
            std::regex(R"re("id":"(\d+)","kind":"[^"]*\.widget\.)re" + std::string(kind) + "\""));
        return match[1];
    }

    fs::path scratch, shared;
    pid_t pid = 0;
    int port = 0;
};

TEST_F(OwnServeTest, AFreshStartFollowsTheRealClock) {
    EXPECT_NE(ownGet("/api/state").body.find(R"("virtual":false)"), std::string::npos);
}

TEST_F(OwnServeTest, TheOpenerIsHeardOnlyByTheLinksAction) {
    std::string actions = ownWidget("actions");
    std::string view = ownView(actions);
    std::smatch region;
    ASSERT_TRUE(std::regex_search(
        view, region,
        std::regex(
            R"re(\{"x":([0-9.]+),"y":([0-9.]+),"width":([0-9.]+),"height":([0-9.]+),"kind":"link")re")));
    double x = std::stod(region[1]) + std::stod(region[3]) / 2;
    double y = std::stod(region[2]) + std::stod(region[4]) / 2;
    Response tap = exchange(port, "POST", "/api/widgets/" + actions + "/tap",
                            "Host: 127.0.0.1:" + std::to_string(port) + "\r\n" + json() + proof(),
                            R"({"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}");
    ASSERT_EQ(tap.status, 200);
    ASSERT_TRUE(eventually([&] {
        return contentOf(scratch / "err").find("xdg-open could not open") != std::string::npos;
    }));
    std::string log = contentOf(scratch / "err");
    EXPECT_EQ(log.find("cannot open"), std::string::npos) << log;
    EXPECT_EQ(log.find("key="), std::string::npos) << log;
}

TEST_F(OwnServeTest, AnotherProcesssTickReachesThePage) {
    std::string today = ownWidget("today");
    const std::string unticked = R"("text":"Pay the rent","struck":false)";
    ASSERT_NE(ownView(today).find(unticked), std::string::npos) << ownView(today);
    std::smatch now;
    std::string state = ownGet("/api/state").body;
    ASSERT_TRUE(std::regex_search(state, now, std::regex(R"re("now":([0-9.e+]+))re")));
    std::string at = std::to_string(std::llround(std::stod(now[1])));
    fs::path scratch2 = scratch / "tick";
    fs::create_directories(scratch2);
    pid_t tick =
        spawn({LARKSPIN_PROGRAM, "--folder", shared.string(), "--now", at, "tick", "r-rent"},
              environmentFor(scratch2), scratch2 / "out", scratch2 / "err");
    ASSERT_EQ(exitOf(tick), 0) << contentOf(scratch2 / "err");
    EXPECT_TRUE(eventually([&] { return ownView(today).find(unticked) == std::string::npos; }))
        << ownView(today);
}

// A FIFO would hang every reader for good, /dev/zero and a sparse giant would take the memory:
// the server goes on answering with each of them as widgets.json.
TEST_F(OwnServeTest, SharedFilesThatAreNotSaneFilesAreRefused) {
    std::string today = ownWidget("today");
    fs::path snapshot = shared / "widgets.json";
    auto replaceWith = [&](auto make) {
        fs::remove(snapshot);
        make();
        // Whatever the folder watcher does next, the server must answer.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(ownGet("/api/state").status, 200);
            EXPECT_EQ(ownGet("/api/widgets/" + today + "/view").status, 200);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    };
    replaceWith([&] { ASSERT_EQ(mkfifo(snapshot.c_str(), 0600), 0); });
    replaceWith([&] { fs::create_symlink("/dev/zero", snapshot); });
    replaceWith([&] {
        std::ofstream(snapshot) << "{";
        fs::resize_file(snapshot, std::uintmax_t(1) << 30);
    });
    EXPECT_NE(ownGet("/api/state").body.find("too large"), std::string::npos);
}

// Several pages change the desktop at once: desktop.json ends as the server holds it, and demo
// scenarios chosen at once each apply whole.
TEST_F(OwnServeTest, ConcurrentChangesLeaveTheFilesAsTheServerHoldsThem) {
    const std::string headers =
        "Host: 127.0.0.1:" + std::to_string(port) + "\r\n" + json() + proof();
    auto kindsAndFamilies = [](const std::string& text) {
        std::string found;
        const JsonQuery state = JsonQuery::parse(text);
        for (const auto& widget : state["widgets"])
            found +=
                widget["kind"].get<std::string>() + "/" + widget["family"].get<std::string>() + ",";
        return found;
    };
    std::vector<std::thread> pages;
    std::atomic<int> failures{0};
    for (int page = 0; page < 8; ++page)
        pages.emplace_back([&, page] {
            for (int i = 0; i < 5; ++i) {
                Response added =
                    exchange(port, "POST", "/api/widgets", headers,
                             R"({"kind":"com.larkspin.mac.widget.today","family":"systemSmall"})");
                std::smatch id;
                if (added.status != 201 ||
                    !std::regex_search(added.body, id, std::regex(R"re("id":"(\d+)")re"))) {
                    ++failures;
                    continue;
                }
                if (i % 2 == page % 2)
                    if (exchange(port, "DELETE", "/api/widgets/" + id[1].str(),
                                 "Host: 127.0.0.1:" + std::to_string(port) + "\r\n" + proof())
                            .status != 200)
                        ++failures;
            }
        });
    for (const char* scenario : {"emptySnapshot", "lively", "otherVersion", "lively"})
        pages.emplace_back([&, scenario] {
            if (exchange(port, "POST", "/api/scenario", headers,
                         std::string(R"({"name":")") + scenario + "\"}")
                    .status != 200)
                ++failures;
        });
    for (auto& page : pages)
        page.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(kindsAndFamilies(contentOf(scratch / "state" / "larkspin" / "desktop.json")),
              kindsAndFamilies(ownGet("/api/state").body));
    EXPECT_FALSE(fs::exists(shared.parent_path() / ".staging"));
}

// The shared folder's parent removed and made again, as `rm -rf` and a new demo-folder do: the
// widgets follow the new folder and its later changes.
TEST_F(OwnServeTest, TheWidgetsFollowAFolderWhoseParentWasMadeAgain) {
    std::string today = ownWidget("today");
    const std::string rent = R"("text":"Pay the rent","struck":false)";
    ASSERT_NE(ownView(today).find(rent), std::string::npos) << ownView(today);
    fs::remove_all(shared.parent_path());
    ASSERT_TRUE(eventually([&] { return ownView(today).find(rent) == std::string::npos; }));
    fs::path scratch2 = scratch / "demo";
    fs::create_directories(scratch2);
    pid_t demo = spawn({LARKSPIN_PROGRAM, "demo-folder", shared.string()}, environmentFor(scratch2),
                       scratch2 / "out", scratch2 / "err");
    ASSERT_EQ(exitOf(demo), 0) << contentOf(scratch2 / "err");
    ASSERT_TRUE(eventually([&] { return ownView(today).find(rent) != std::string::npos; }));
    std::ofstream(shared / "done.json") << R"(["r-plants","r-old","r-rent"])";
    EXPECT_TRUE(eventually([&] { return ownView(today).find(rent) == std::string::npos; }))
        << ownView(today);
}

// Another process holds the folder's lock and does not let go: the tap gives up after a moment
// and says why, and goes through once the lock is free.
TEST_F(OwnServeTest, ATapGivesUpOnAFolderThatStaysBusy) {
    std::string today = ownWidget("today");
    std::string tap = tickTap(today);
    ASSERT_FALSE(tap.empty()) << ownView(today);
    int folder = open(shared.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(flock(folder, LOCK_EX), 0);
    Response refused = ownSend("POST", "/api/widgets/" + today + "/tap", tap);
    close(folder);
    EXPECT_EQ(refused.status, 503);
    EXPECT_NE(refused.body.find("the shared folder is busy"), std::string::npos) << refused.body;
    EXPECT_NE(refused.head.find("Retry-After: "), std::string::npos) << refused.head;
    EXPECT_FALSE(fs::exists(shared / "ticks.json"));
    EXPECT_EQ(ownSend("POST", "/api/widgets/" + today + "/tap", tap).status, 200);
    EXPECT_TRUE(fs::exists(shared / "ticks.json"));
}

// A reminder the snapshot lists twice (among today's and among a list's) is one cause of its entry.
TEST_F(OwnServeTest, EachCauseIsListedOnce) {
    std::string snapshot = contentOf(shared / "widgets.json");
    double now = JsonQuery::parse(ownGet("/api/state").body)["clock"]["now"];
    // The soonest timed reminder to come, so that its date is among the timeline's entries.
    JsonQuery twice;
    for (const auto& reminder : JsonQuery::parse(snapshot)["reminders"])
        if (reminder["timed"] == true && reminder["due"].number() > now + 60'000 &&
            (twice.is_null() || reminder["due"].number() < twice["due"].number()))
            twice = reminder;
    ASSERT_FALSE(twice.is_null());
    const std::string more = "\"more\": [";
    ASSERT_NE(snapshot.find(more), std::string::npos);
    snapshot.insert(snapshot.find(more) + more.size(), twice.dump() + ",");
    std::ofstream(shared / ".widgets.json.new") << snapshot;
    fs::rename(shared / ".widgets.json.new", shared / "widgets.json");
    const std::string cause = "due: “" + twice["title"].get<std::string>() + "”";
    std::vector<std::string> causes;
    ASSERT_TRUE(eventually([&] {
        causes.clear();
        JsonQuery state = JsonQuery::parse(ownGet("/api/state").body);
        for (const auto& widget : state["widgets"])
            for (std::size_t i = 0; i < widget["entries"].size(); ++i)
                for (const auto& listed : widget["entries"][i]["causes"])
                    if (listed.get<std::string>() == cause)
                        causes.push_back(widget["id"].get<std::string>() + "/" + std::to_string(i));
        return !causes.empty();
    })) << cause;
    std::sort(causes.begin(), causes.end());
    EXPECT_EQ(std::adjacent_find(causes.begin(), causes.end()), causes.end())
        << "an entry lists " << cause << " twice";
}

// A preview with a memory budget it is always past: it asks the page to wait rather than grow.
class OverBudgetServeTest : public OwnServeTest {
protected:
    void SetUp() override { start(scratch_ / "budget", {"--max-memory", "1KB"}); }
};

TEST_F(OverBudgetServeTest, CostlyAnswersWaitAndTheRestAreGiven) {
    for (const char* costly : {"/api/state", "/api/widgets/1/view", "/api/widgets/1/image",
                               "/api/widgets/1/picture?entry=0", "/api/widgets/1/choices"}) {
        Response refused = ownGet(costly);
        EXPECT_EQ(refused.status, 503) << costly;
        EXPECT_NE(refused.head.find("Retry-After: "), std::string::npos) << costly;
    }
    EXPECT_EQ(ownGet("/").status, 200);
    EXPECT_EQ(ownSend("POST", "/api/clock", R"({"rate":2})").status, 200);
}

// A preview whose files cannot be written: on a full disk (a small tmpfs, when the test runs as
// root and may mount one), else in folders it may not write to. Root without a mount writes
// anywhere: then only desktop.json is kept from its folder (a file stands in its way).
class FullDiskServeTest : public OwnServeTest {
protected:
    void SetUp() override {
        fs::path folder = scratch_ / "full";
        fs::create_directories(folder);
        mounted =
            geteuid() == 0 && mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4m,mode=0700") == 0;
        start(folder);
    }
    void TearDown() override {
        OwnServeTest::TearDown();
        makeWritable();
        if (mounted) umount(scratch.c_str());
    }
    // Takes away the room (or the right) to write the shared folder and the desktop's file.
    void makeUnwritable() {
        if (!mounted && geteuid() == 0) {
            fs::remove_all(state());
            std::ofstream(state()) << "in the way";
            return;
        }
        fs::create_directories(state());
        if (mounted) {
            std::ofstream filler(scratch / "filler", std::ios::binary);
            std::string block(64 * 1024, 'x');
            while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
            }
            return;
        }
        for (const fs::path& folder : {shared, state()})
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    void makeWritable() {
        std::error_code error;
        fs::remove(scratch / "filler", error);
        if (fs::is_regular_file(state(), error)) fs::remove(state(), error);
        for (const fs::path& folder : {shared, state()})
            fs::permissions(folder, fs::perms::owner_all, error);
    }
    fs::path state() const { return scratch / "state" / "larkspin"; }

    // False for root without a mount, who writes the shared folder whatever its permissions.
    bool ticksCanFail() const { return mounted || geteuid() != 0; }

    bool mounted = false;
};

TEST_F(FullDiskServeTest, NothingIsConfirmedThatWasNotStored) {
    std::string today = ownWidget("today");
    std::string tap = tickTap(today);
    ASSERT_FALSE(tap.empty()) << ownView(today);
    std::string choices = ownGet("/api/widgets/" + today + "/choices").body;
    std::string place = JsonQuery::parse(choices)["choices"].back()["id"];
    std::string placements = ownPlacements();
    makeUnwritable();
    // A full disk is told apart from any other failure.
    const int status = mounted ? 507 : 500;
    if (ticksCanFail()) {
        Response tick = ownSend("POST", "/api/widgets/" + today + "/tap", tap);
        EXPECT_EQ(tick.status, status) << tick.body;
        EXPECT_NE(tick.body.find("nothing was recorded"), std::string::npos) << tick.body;
        EXPECT_FALSE(fs::exists(shared / "ticks.json"));
    }
    Response added = ownSend("POST", "/api/widgets",
                             R"({"kind":"com.larkspin.mac.widget.today","family":"systemSmall"})");
    EXPECT_EQ(added.status, status) << added.body;
    EXPECT_NE(added.body.find("desktop.json could not be written"), std::string::npos);
    EXPECT_EQ(
        ownSend("POST", "/api/widgets/" + today + "/configuration", R"({"place":")" + place + "\"}")
            .status,
        status);
    EXPECT_EQ(ownSend("DELETE", "/api/widgets/" + today).status, status);
    EXPECT_EQ(ownPlacements(), placements);
    makeWritable();
    EXPECT_EQ(ownSend("POST", "/api/widgets/" + today + "/tap", tap).status, 200);
    EXPECT_EQ(ownSend("DELETE", "/api/widgets/" + today).status, 200);
}

} // namespace
