// HTTPS of the real program: only TLS 1.2 and 1.3 with forward-secret AEAD
// suites are negotiated, probed with openssl s_client against a throw-away
// certificate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "support/program_run.hpp"
#include "support/service_process.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// Tries the PATH folders in order and returns the first entry of that name, or an empty string
// when there is none. Without a PATH it looks in /usr/bin and /bin. Empty entries are skipped, so
// "/usr/bin::/bin" means two folders. Only existence is checked, not whether the file can be
// executed.
std::string program_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (!folder.empty() && std::filesystem::exists(candidate)) return candidate.string();
    }
    return {};
}

// One client offer, as extra s_client options, and whether the service should complete the
// handshake with it.
struct Handshake {
    const char* name;
    std::vector<std::string> client_options;
    bool accepted;
};

// GoogleTest finds this overload by the argument's namespace and uses it to print the parameter;
// otherwise it would show the bytes of the struct.
void PrintTo(const Handshake& c, std::ostream* os) {
    *os << c.name;
}

class TlsTest : public ::testing::TestWithParam<Handshake> {};

// Each case makes its own certificate and starts its own service, so the cases share nothing and
// can run in any order.
TEST_P(TlsTest, NegotiatesOnlyModernForwardSecretSuites) {
    const std::string openssl = program_on_path("openssl");
    if (openssl.empty()) GTEST_SKIP() << "openssl is not installed";
    TempDir dir;
    const std::string cert = (dir.path() / "cert.pem").string();
    const std::string key = (dir.path() / "key.pem").string();
    // A self-signed certificate valid for one day; -nodes leaves the key unencrypted, so loading
    // it needs no passphrase.
    const ProgramResult made = run_program(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                                                     "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    // Port 0 lets the system choose a free port, which service.port() then reports. The service is
    // declared after dir, so it is killed before its database and key files are removed.
    ServiceProcess service(KAWIRA_SERVICE_PROGRAM, {"--db", (dir.path() / "library.db").string(), "--listen",
                                                    "127.0.0.1:0", "--tls-cert", cert, "--tls-key", key});
    std::vector<std::string> arguments{"s_client", "-connect", "127.0.0.1:" + std::to_string(service.port())};
    arguments.insert(arguments.end(), GetParam().client_options.begin(), GetParam().client_options.end());
    // No input is passed, so s_client meets the end of its input once connected and exits instead
    // of waiting. It does not stop at the self-signed certificate, because by default it goes on
    // after a verification error.
    const ProgramResult handshake = run_program(openssl, arguments);
    // Exit code 0 means the handshake completed. For "tls1_0" a non-zero code gives false, which
    // equals accepted, and the case passes. Both outputs are added to explain a mismatch.
    EXPECT_EQ(handshake.exit_code == 0, GetParam().accepted) << handshake.out << handshake.err;
}

// The client is let down to security level 0, so a refusal is the service's own.
INSTANTIATE_TEST_SUITE_P(
    Versions, TlsTest,
    ::testing::Values(Handshake{"tls1_0", {"-tls1", "-cipher", "DEFAULT@SECLEVEL=0"}, false},
                      Handshake{"tls1_1", {"-tls1_1", "-cipher", "DEFAULT@SECLEVEL=0"}, false},
                      Handshake{"tls1_2_rsa_cbc", {"-tls1_2", "-cipher", "AES128-SHA:@SECLEVEL=0"}, false},
                      Handshake{
                          "tls1_2_rsa_gcm_without_forward_secrecy", {"-tls1_2", "-cipher", "AES128-GCM-SHA256"}, false},
                      Handshake{"tls1_2_ecdhe_cbc", {"-tls1_2", "-cipher", "ECDHE-RSA-AES128-SHA:@SECLEVEL=0"}, false},
                      Handshake{"tls1_2_ecdhe_cbc_sha256", {"-tls1_2", "-cipher", "ECDHE-RSA-AES128-SHA256"}, false},
                      Handshake{"tls1_2_ecdhe_aes_gcm", {"-tls1_2", "-cipher", "ECDHE-RSA-AES128-GCM-SHA256"}, true},
                      Handshake{"tls1_2_ecdhe_chacha20", {"-tls1_2", "-cipher", "ECDHE-RSA-CHACHA20-POLY1305"}, true},
                      Handshake{"tls1_3", {"-tls1_3"}, true}));

}  // namespace
}  // namespace kawira::testing
