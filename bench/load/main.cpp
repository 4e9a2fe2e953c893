// Load test of the preview server, from outside as browsers meet it: starts `serve --demo` on a
// free loopback port, then for 8, 32 and 128 concurrent clients (each one keep-alive
// connection) asks for a widget's picture and its entry for a fixed time, and reports requests
// per second and latency percentiles; then holds 64 event streams open and times the page and
// the API beside them. A plain program rather than a Google Benchmark: what it reports is a
// server's throughput and tail latency across many clients, not the cost of one call.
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
#include <regex>
#include <spawn.h>
#include <string>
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

// `clients` threads ask for `path` for `seconds`, each on its own connection.
Figures load(const std::string& path, int clients, double seconds) {
    std::vector<std::vector<double>> times(static_cast<std::size_t>(clients));
    std::atomic<std::size_t> failed{0};
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            Client client;
            while (Clock::now() < until) {
                auto start = Clock::now();
                int status = client.get(path);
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
            Figures f = load(path, clients, seconds);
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
    stop();
    return 0;
}
