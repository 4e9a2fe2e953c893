// Load test of the preview server, from outside as browsers meet it: starts `serve --demo` on a
// free loopback port, then for 8, 32 and 128 concurrent clients (each one keep-alive
// connection) asks for a widget's picture and its entry for a fixed time, and reports requests
// per second and latency percentiles; then holds 64 event streams open and times the page and
// the API beside them. Then the crowds: 1,000 idle or trickling connections beside 96 event
// streams, 256 keep-alive clients on a mix of pictures, and up to 1,000 clients asking at once,
// each time with /api/state timed beside them. A plain program rather than a Google Benchmark:
// what it reports is a server's throughput and tail latency across many clients, not the cost
// of one call. Loopback only, every part bounded in time.
//
//   larkspin-load [PROGRAM] [--seconds S]     (PROGRAM: the larkspin-widgets to start)
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int port = 0;
// How long a client waits for an answer before it counts the request as failed.
int answerSeconds = 10;

// A fresh connection to the server; -1 when none is made.
int connectLoopback() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    timeval timeout{answerSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    return -1;
}

// One keep-alive connection to the server.
class Client {
public:
    Client() { open(); }
    ~Client() {
        if (fd_ >= 0) close(fd_);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // One GET; the status, or 0 when the connection failed (it is then opened again).
    int get(const std::string& path, bool keepAlive = true) {
        std::string request = "GET " + path +
                              " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" +
                              (keepAlive ? "" : "Connection: close\r\n") + "\r\n";
        if (fd_ < 0 ||
            send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
            reopen();
            return 0;
        }
        int status = readResponse();
        if (status == 0 || !keepAlive) reopen();
        return status;
    }

private:
    void open() {
        fd_ = connectLoopback();
        buffer_.clear();
    }
    void reopen() {
        if (fd_ >= 0) close(fd_);
        open();
    }
    bool fill() {
        char chunk[65536];
        ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
        if (got <= 0) return false;
        buffer_.append(chunk, std::size_t(got));
        return true;
    }
    int readResponse() {
        std::size_t end;
        while ((end = buffer_.find("\r\n\r\n")) == std::string::npos)
            if (!fill()) return 0;
        int status = 0;
        std::sscanf(buffer_.c_str(), "HTTP/1.1 %d", &status);
        std::string head = buffer_.substr(0, end);
        std::transform(head.begin(), head.end(), head.begin(), ::tolower);
        std::size_t length = 0;
        std::size_t at = head.find("content-length:");
        if (at != std::string::npos) length = std::stoul(head.substr(at + 15));
        bool closes = head.find("connection: close") != std::string::npos;
        std::size_t total = end + 4 + length;
        while (buffer_.size() < total)
            if (!fill()) return 0;
        buffer_.erase(0, total);
        if (closes) reopen();
        return status;
    }

    int fd_ = -1;
    std::string buffer_;
};

double percentile(std::vector<double>& values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

struct Figures {
    double perSecond = 0, p50 = 0, p99 = 0;
    std::size_t failed = 0;
};

// `clients` threads ask for `paths` in turn for `seconds`, each on its own connection.
Figures load(const std::vector<std::string>& paths, int clients, double seconds) {
    std::vector<std::vector<double>> times(static_cast<std::size_t>(clients));
    std::atomic<std::size_t> failed{0};
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            Client client;
            for (std::size_t turn = std::size_t(c); Clock::now() < until; ++turn) {
                auto start = Clock::now();
                int status = client.get(paths[turn % paths.size()]);
                double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                if (status == 200)
                    times[std::size_t(c)].push_back(ms);
                else
                    ++failed;
            }
        });
    for (auto& thread : threads)
        thread.join();
    std::vector<double> all;
    for (auto& each : times)
        all.insert(all.end(), each.begin(), each.end());
    Figures figures;
    figures.perSecond = double(all.size()) / seconds;
    figures.p50 = percentile(all, 0.50);
    figures.p99 = percentile(all, 0.99);
    figures.failed = failed;
    return figures;
}

// Many connections driven from one thread: idle ones (connected, sending nothing), trickling
// ones (a request's bytes one every 250 ms, never ending) and busy ones (one GET after another,
// keep-alive). The server closes idle and trickling connections by its deadlines; they are
// opened again at once, so that their number holds. A busy connection that fails (refused,
// reset, closed before its answer, or no answer within `answerSeconds`) counts as an error.
class Swarm {
public:
    enum class Kind { idle, trickling, busy };

    void add(Kind kind, int count) {
        Connection connection;
        connection.kind = kind;
        connections_.insert(connections_.end(), std::size_t(count), connection);
    }

    void run(double seconds, const std::string& busyPath) {
        const std::string request =
            "GET " + busyPath + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
        const std::string endless =
            "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nX-Slow: ";
        auto until = Clock::now() + std::chrono::duration<double>(seconds);
        for (Connection& c : connections_)
            open(c);
        std::vector<pollfd> polled(connections_.size());
        while (Clock::now() < until) {
            auto now = Clock::now();
            for (std::size_t i = 0; i < connections_.size(); ++i) {
                Connection& c = connections_[i];
                if (c.fd < 0) open(c);
                if (c.fd >= 0 && c.kind == Kind::trickling && now >= c.next) {
                    char byte = c.sent < endless.size() ? endless[c.sent] : 'a';
                    if (send(c.fd, &byte, 1, MSG_NOSIGNAL) == 1) ++c.sent;
                    c.next = now + std::chrono::milliseconds(250);
                }
                if (c.fd >= 0 && c.kind == Kind::busy && !c.waiting) {
                    if (send(c.fd, request.data(), request.size(), MSG_NOSIGNAL) !=
                        ssize_t(request.size())) {
                        ++unsent;
                        fail(c);
                        continue;
                    }
                    c.waiting = true;
                    c.started = now;
                }
                if (c.fd >= 0 && c.kind == Kind::busy && c.waiting &&
                    now - c.started > std::chrono::seconds(answerSeconds)) {
                    ++late;
                    fail(c);
                }
                polled[i] = {c.fd, POLLIN, 0};
            }
            if (poll(polled.data(), polled.size(), 20) <= 0) continue;
            for (std::size_t i = 0; i < connections_.size(); ++i)
                if (polled[i].fd >= 0 && polled[i].revents) readFrom(connections_[i]);
        }
        for (Connection& c : connections_)
            if (c.fd >= 0) close(c.fd);
    }

    std::vector<double> times; // of the busy connections' answers, in ms
    std::size_t errors = 0;
    // of which: not connected, failed to send, no answer in time, closed before the answer,
    // answered with another status than 200
    std::size_t refused = 0, unsent = 0, late = 0, cut = 0, notOk = 0;
    int lastStatus = 0;       // the last of those other statuses
    std::size_t reopened = 0; // idle and trickling connections the server closed

private:
    struct Connection {
        Kind kind = Kind::idle;
        int fd = -1;
        std::size_t sent = 0;
        bool waiting = false;
        Clock::time_point started{}, next{};
        std::string in;
    };

    void open(Connection& c) {
        c.fd = connectLoopback();
        c.sent = 0;
        c.waiting = false;
        c.in.clear();
        if (c.fd < 0) {
            ++errors;
            ++refused;
            return;
        }
        fcntl(c.fd, F_SETFL, fcntl(c.fd, F_GETFL) | O_NONBLOCK);
    }
    void reopen(Connection& c) {
        close(c.fd);
        c.fd = -1;
        open(c);
    }
    void fail(Connection& c) {
        ++errors;
        reopen(c);
    }

    void readFrom(Connection& c) {
        char chunk[65536];
        ssize_t got = recv(c.fd, chunk, sizeof chunk, 0);
        if (got <= 0) {
            if (c.kind == Kind::busy && c.waiting) {
                ++cut;
                return fail(c);
            }
            ++reopened;
            return reopen(c);
        }
        if (c.kind != Kind::busy) return; // an answer to a trickled request: wait for the close
        c.in.append(chunk, std::size_t(got));
        std::size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos) return;
        std::string head = c.in.substr(0, end);
        std::transform(head.begin(), head.end(), head.begin(), ::tolower);
        std::size_t at = head.find("content-length:");
        std::size_t length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 15));
        if (c.in.size() < end + 4 + length) return;
        int status = 0;
        std::sscanf(c.in.c_str(), "HTTP/1.1 %d", &status);
        if (status != 200) {
            ++errors;
            ++notOk;
            lastStatus = status;
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - c.started).count());
        c.in.erase(0, end + 4 + length);
        c.waiting = false;
        if (head.find("connection: close") != std::string::npos) reopen(c);
    }

    std::vector<Connection> connections_;
};

// /api/state asked again and again on one keep-alive connection for `seconds`.
Figures stateBeside(double seconds) {
    return load({"/api/state"}, 1, seconds);
}

void printBeside(const char* what, const Figures& state) {
    std::printf("%-52s /api/state p50 %.2f ms, p99 %.2f ms, failed %zu\n", what, state.p50,
                state.p99, state.failed);
    std::fflush(stdout);
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

int main(int argc, char** argv) {
    std::string program = "./larkspin-widgets";
    double seconds = 3;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--seconds" && i + 1 < argc)
            seconds = std::clamp(std::stod(argv[++i]), 0.5, 30.0);
        else
            program = word;
    }
    std::signal(SIGPIPE, SIG_IGN);
    // A thousand connections and more need more descriptors than the usual soft limit.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    char pattern[] = "/tmp/larkspin-load-XXXXXX";
    fs::path scratch = mkdtemp(pattern);
    fs::create_directories(scratch / "state");
    std::vector<std::string> environment = {"XDG_STATE_HOME=" + (scratch / "state").string(),
                                            "TMPDIR=" + scratch.string()};
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("XDG_STATE_HOME=") &&
            !std::string_view(*e).starts_with("TMPDIR="))
            environment.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {program, "serve", "--demo", "--port", "0"};
    std::vector<char*> args;
    for (auto& w : words)
        args.push_back(w.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (scratch / "out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (scratch / "err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t server = 0;
    if (posix_spawn(&server, program.c_str(), &actions, nullptr, args.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        return 1;
    }
    std::smatch match;
    for (int i = 0; i < 200 && port == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string out = contentOf(scratch / "out");
        if (std::regex_search(out, match, std::regex(R"(127\.0\.0\.1:(\d+)/)")))
            port = std::stoi(match[1]);
    }
    auto stop = [&] {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        fs::remove_all(scratch);
    };
    if (port == 0) {
        std::fprintf(stderr, "the server did not start\n");
        stop();
        return 1;
    }
    Client setup;
    std::string state;
    {
        // The first Today widget: its picture and its entry.
        std::string request = "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nConnection: close\r\n\r\n";
        int fd = connectLoopback();
        send(fd, request.data(), request.size(), 0);
        char chunk[65536];
        ssize_t got;
        while ((got = recv(fd, chunk, sizeof chunk, 0)) > 0)
            state.append(chunk, std::size_t(got));
        close(fd);
    }
    if (!std::regex_search(state, match,
                           std::regex(R"re("id":"(\d+)","kind":"[^"]*\.widget\.today")re"))) {
        std::fprintf(stderr, "no Today widget in the state\n");
        stop();
        return 1;
    }
    const std::string id = match[1];
    const std::string picture = "/api/widgets/" + id + "/image?entry=0&scheme=light&g=1";
    const std::string entry = "/api/widgets/" + id + "/view?entry=0&scheme=light";
    setup.get(picture);

    std::printf("%-8s %8s %12s %10s %10s %8s\n", "endpoint", "clients", "requests/s", "p50 ms",
                "p99 ms", "failed");
    for (int clients : {8, 32, 128})
        for (const auto& [name, path] :
             {std::pair("picture", picture), std::pair("entry", entry)}) {
            Figures f = load({path}, clients, seconds);
            std::printf("%-8s %8d %12.0f %10.2f %10.2f %8zu\n", name, clients, f.perSecond, f.p50,
                        f.p99, f.failed);
            std::fflush(stdout);
        }

    // 64 pages open: their event streams held, then the page and the API timed beside them.
    std::vector<int> streams;
    for (int i = 0; i < 64; ++i) {
        int fd = connectLoopback();
        if (fd < 0) break;
        std::string request =
            "GET /api/events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        streams.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    answerSeconds = 2;
    std::printf("\nwith %zu event streams open (new connection per request):\n", streams.size());
    for (const char* path : {"/", "/api/state"}) {
        std::vector<double> times;
        std::size_t failed = 0;
        for (int i = 0; i < 20; ++i) {
            Client client;
            auto start = Clock::now();
            int status = client.get(path, false);
            times.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (status != 200) ++failed;
        }
        double worst = *std::max_element(times.begin(), times.end());
        std::printf("%-12s p50 %.2f ms, p99 %.2f ms, worst %.2f ms, failed %zu\n", path,
                    percentile(times, 0.5), percentile(times, 0.99), worst, failed);
    }
    for (int fd : streams)
        close(fd);
    // The server gives a gone stream's place back at its next look.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // Every widget's pictures, in both schemes and in the desktop's modes, the first entries.
    std::vector<std::string> pictures;
    std::regex widget(R"re("id":"(\d+)","kind")re");
    for (auto it = std::sregex_iterator(state.begin(), state.end(), widget);
         it != std::sregex_iterator(); ++it)
        for (int entry : {0, 1})
            for (const char* scheme : {"light", "dark"}) {
                std::string query = "?entry=" + std::to_string(entry) + "&scheme=" + scheme;
                pictures.push_back("/api/widgets/" + (*it)[1].str() + "/image" + query);
                for (const char* mode : {"fullColor", "accented"})
                    pictures.push_back("/api/widgets/" + (*it)[1].str() + "/picture" + query +
                                       "&mode=" + mode);
            }
    answerSeconds = 10;
    std::printf("\ncrowds (%.0f s each; /api/state asked on one more keep-alive connection):\n",
                seconds);

    {
        std::vector<int> held;
        for (int i = 0; i < 96; ++i) {
            int fd = connectLoopback();
            if (fd < 0) break;
            std::string request =
                "GET /api/events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
            send(fd, request.data(), request.size(), MSG_NOSIGNAL);
            held.push_back(fd);
        }
        Swarm swarm;
        swarm.add(Swarm::Kind::idle, 500);
        swarm.add(Swarm::Kind::trickling, 500);
        Figures beside;
        std::thread measure([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            beside = stateBeside(seconds);
        });
        swarm.run(seconds + 1, "/");
        measure.join();
        char what[96];
        std::snprintf(what, sizeof what,
                      "500 idle + 500 trickling + %zu streams (%zu reopened):", held.size(),
                      swarm.reopened);
        printBeside(what, beside);
        for (int fd : held)
            close(fd);
    }

    {
        Figures beside, mixed;
        std::thread measure([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            beside = stateBeside(seconds);
        });
        mixed = load(pictures, 256, seconds + 1);
        measure.join();
        char what[120];
        std::snprintf(what, sizeof what,
                      "256 clients, %zu pictures (%.0f/s, p99 %.0f ms, failed %zu):",
                      pictures.size(), mixed.perSecond, mixed.p99, mixed.failed);
        printBeside(what, beside);
    }

    for (int clients : {250, 500, 999}) {
        Swarm swarm;
        swarm.add(Swarm::Kind::busy, clients);
        swarm.run(seconds, "/api/state");
        double p99 = percentile(swarm.times, 0.99);
        std::printf("%4d clients on /api/state: %8.0f requests/s, p99 %.0f ms, errors %zu "
                    "(%zu not connected, %zu unsent, %zu late, %zu cut, %zu not 200, last %d)\n",
                    clients, double(swarm.times.size()) / seconds, p99, swarm.errors, swarm.refused,
                    swarm.unsent, swarm.late, swarm.cut, swarm.notOk, swarm.lastStatus);
        std::fflush(stdout);
    }
    stop();
    return 0;
}
