// The one spelling of a URL under which it is listed, and the shorter forms that list it too.
#pragma once

#include <boost/container/static_vector.hpp>
#include <string>
#include <string_view>

namespace um {

// Host and path, percent-decoded and in lower case, with unsafe bytes written as "%u00xx". A
// leading "www.", the query, the fragment and one trailing '/' are left out.
class CanonicalUrl {
 public:
  static constexpr size_t kMaxVariants = 4;
  using Variants = boost::container::static_vector<std::string_view, kMaxVariants>;

  // `rest` is all that follows the authority.
  CanonicalUrl(std::string_view host, std::string_view rest);

  // The same path on another host.
  CanonicalUrl withHost(std::string_view host) const;

  std::string_view host() const { return text().substr(0, hostSize_); }
  std::string_view path() const { return text().substr(hostSize_); }

  // From the most specific to the least, as far as they exist: the whole URL, its directory, its
  // host, and the host's last two labels. They are views of this object, and none is empty.
  Variants variants() const;

 private:
  std::string_view text() const { return std::string_view(buffer_).substr(hostSkip_); }

  void append(std::string_view raw);
  void appendHost(std::string_view host);
  void appendPath(std::string_view rest);
  std::string_view directory() const;
  std::string_view lastTwoLabels() const;

  std::string buffer_;
  size_t hostSkip_ = 0;
  size_t hostSize_ = 0;  // after the skip
};

}  // namespace um
