#pragma once

#include <map>
#include <string>

typedef struct _SoupServer SoupServer;

namespace hk::test {

// A loopback HTTP server on a free port of 127.0.0.1, served from the GTK main loop. Pages are
// added by path; every request is counted, and the last request's user agent is kept.
class TestHttpServer {
 public:
  TestHttpServer();
  // One server for the whole test program.
  static TestHttpServer& Shared();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  // "http://127.0.0.1:<port>", without a trailing "/".
  const std::string& Origin() const { return origin_; }
  std::string Url(const std::string& path) const { return origin_ + path; }

  void AddPage(const std::string& path, const std::string& html, const std::string& type = "text/html; charset=utf-8");
  int Requests(const std::string& path) const;
  const std::string& LastUserAgent() const { return lastUserAgent_; }

 private:
  static void Serve(SoupServer*, void* message, const char* path, void*, void* self);

  SoupServer* server_ = nullptr;
  std::string origin_;
  std::map<std::string, std::pair<std::string, std::string>> pages_;
  std::map<std::string, int> requests_;
  std::string lastUserAgent_;
};

}  // namespace hk::test
