#include "platform/SpotSocket.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Sets or unsets an environment variable for the test's time.
class TEnv {
public:
    TEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~TEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

mode_t Mode(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

fs::path FreshFolder() {
    const fs::path folder = test::TestFolder();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// What a crashed receiver leaves: a socket file nobody is bound to.
void LeaveStaleSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    ::close(fd);
}

TEST(SpotSocket, AStaleSocketIsReplacedALiveOneAndOtherFilesAreNot) {
    const fs::path path = FreshFolder() / "s.sock";
    ASSERT_LT(path.native().size(), sizeof(sockaddr_un::sun_path));

    LeaveStaleSocket(path);
    ASSERT_TRUE(fs::is_socket(path));
    {
        TSpotReceiver receiver;
        ASSERT_EQ(receiver.Bind(path), TSpotReceiver::Bound::Yes) << receiver.Error();
        EXPECT_EQ(Mode(path), 0600u);
        const Bytes datagram{2, 1, 2, 3};
        ASSERT_TRUE(TSpotSender().Send(path, datagram));
        EXPECT_EQ(receiver.Receive(), datagram);

        // While it lives, a second receiver neither takes nor removes its socket.
        TSpotReceiver second;
        EXPECT_EQ(second.Bind(path), TSpotReceiver::Bound::OtherReceiver);
        EXPECT_NE(second.Error().find(path.string()), std::string::npos) << second.Error();
        ASSERT_TRUE(TSpotSender().Send(path, datagram));
        EXPECT_EQ(receiver.Receive(), datagram);
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));

    // A file of any other kind at the path is somebody's: it stays as it was.
    std::ofstream(path) << "not a socket";
    {
        TSpotReceiver receiver;
        EXPECT_EQ(receiver.Bind(path), TSpotReceiver::Bound::Failed);
        EXPECT_NE(receiver.Error().find(path.string()), std::string::npos) << receiver.Error();
    }
    std::ifstream kept(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a socket");
}

TEST(SpotSocket, TheRuntimeFolderIsMadePrivate) {
    const fs::path runtime = FreshFolder();
    const TEnv env("XDG_RUNTIME_DIR", runtime.string());
    const fs::path folder = runtime / "tarvo";

    // Missing, then there but open to others: private either way.
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing);
        if (existing) {
            ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
        }
        const TSpotSocketPlace place = SpotSocketPlace(std::nullopt);
        EXPECT_EQ(place.Error, "");
        EXPECT_EQ(place.Path, folder / "spots.sock");
        EXPECT_EQ(Mode(folder), 0700u);
    }
    // An override is taken as given, without touching any folder.
    EXPECT_EQ(SpotSocketPlace(fs::path("/nowhere/x.sock")).Path, "/nowhere/x.sock");

    fs::remove_all(folder);
    std::ofstream(folder) << "";
    const TSpotSocketPlace file = SpotSocketPlace(std::nullopt);
    EXPECT_TRUE(file.Path.empty());
    EXPECT_NE(file.Error.find(folder.string()), std::string::npos) << file.Error;
}

// The shared /tmp: anyone could have made the folder first, so one that others can reach
// is refused, not repaired. (Another owner cannot be made without root's other powers.)
TEST(SpotSocket, TheTmpFolderMustAlreadyBePrivate) {
    const TEnv env("XDG_RUNTIME_DIR", std::nullopt);
    const fs::path folder = "/tmp/tarvo-" + std::to_string(::getuid());
    const bool existed = fs::exists(fs::symlink_status(folder));
    const mode_t before = Mode(folder);

    const TSpotSocketPlace made = SpotSocketPlace(std::nullopt);
    EXPECT_EQ(made.Error, "");
    EXPECT_EQ(made.Path, folder / "spots.sock");
    if (!existed) {
        EXPECT_EQ(Mode(folder), 0700u);
    }
    for (const mode_t open : {0750, 0705, 0777}) {
        SCOPED_TRACE(open);
        ASSERT_EQ(::chmod(folder.c_str(), open), 0);
        const TSpotSocketPlace place = SpotSocketPlace(std::nullopt);
        EXPECT_TRUE(place.Path.empty());
        EXPECT_NE(place.Error.find("inte privat"), std::string::npos) << place.Error;
        EXPECT_EQ(Mode(folder), open);
    }
    // Left as it was found.
    if (existed)
        ::chmod(folder.c_str(), before);
    else
        fs::remove(folder);
}

} // namespace
} // namespace tarvo
