/*
 * Runs a libsoup HTTP server on a system-chosen loopback port and answers each request from a
 * path-keyed table of pages. It also counts requests per path and keeps the last User-Agent
 * header. The constructor registers one catch-all handler, starts listening, then reads the port
 * back to build the origin. Serve handles every request, so a page added before a load is visible
 * to it.
 */
#include "TestHttpServer.h"

#include <libsoup/soup.h>

#include <stdexcept>

namespace hk::test {

TestHttpServer::TestHttpServer() : server_(soup_server_new(nullptr, nullptr)) {
  // A null path registers the handler for every path. The callback is cast because Serve takes
  // void* for the message, and this is passed back to it as its user data.
  soup_server_add_handler(server_, nullptr, reinterpret_cast<SoupServerCallback>(&TestHttpServer::Serve), this, nullptr);
  // Port 0 lets the system pick a free port, which is why the origin has to be read back below.
  if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr))
    throw std::runtime_error("the test server cannot listen");
  GSList* uris = soup_server_get_uris(server_);
  origin_ = "http://127.0.0.1:" + std::to_string(g_uri_get_port(static_cast<GUri*>(uris->data)));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

TestHttpServer& TestHttpServer::Shared() {
  // Built on the first call and destroyed at program exit, so every caller shares one port, one
  // page table and one set of request counts.
  static TestHttpServer server;
  return server;
}

TestHttpServer::~TestHttpServer() {
  soup_server_disconnect(server_);
  g_object_unref(server_);
}

void TestHttpServer::AddPage(const std::string& path, const std::string& html, const std::string& type) {
  // Replaces any earlier page at the same path. The pair is stored as content type, then body.
  pages_[path] = {type, html};
}

int TestHttpServer::Requests(const std::string& path) const {
  const auto found = requests_.find(path);
  return found == requests_.end() ? 0 : found->second;
}

void TestHttpServer::Serve(SoupServer*, void* data, const char* path, void*, void* context) {
  auto* self = static_cast<TestHttpServer*>(context);
  auto* message = static_cast<SoupServerMessage*>(data);
  // Counted before the lookup, so requests for unknown paths are counted too.
  ++self->requests_[path];
  const char* agent = soup_message_headers_get_one(soup_server_message_get_request_headers(message), "User-Agent");
  // A request without the header records an empty string instead of keeping the previous request's
  // agent.
  self->lastUserAgent_ = agent ? agent : "";
  const auto page = self->pages_.find(path);
  if (page == self->pages_.end()) {
    // Unknown paths get a 404 with no body.
    soup_server_message_set_status(message, 404, nullptr);
    return;
  }
  const auto& [type, body] = page->second;
  // SOUP_MEMORY_COPY makes libsoup copy the body, so a later AddPage that replaces this entry does
  // not touch the bytes being sent.
  soup_server_message_set_response(message, type.c_str(), SOUP_MEMORY_COPY, body.data(), body.size());
  soup_server_message_set_status(message, 200, nullptr);
}

}  // namespace hk::test
