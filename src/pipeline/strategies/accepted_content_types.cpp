#include "pipeline/strategies/accepted_content_types.h"

#include <algorithm>

namespace qel {
namespace {

// clang-format off
constexpr std::string_view kCommonTexts[] = {
    "csv", "ecmascript", "enriched", "example", "html", "javascript", "parityfec", "plain",
    "rfc822-headers", "richtext", "rtf", "rtp-enc-aescm128", "rtx", "sgml", "t140",
    "tab-separated-values", "troff", "ulpfec", "uri-list", "xml", "xml-external-parsed-entity"};

constexpr std::string_view kScriptTexts[] = {
    "json", "x-javascript", "x-json"};

constexpr std::string_view kReadableTexts[] = {
    "html", "javascript", "plain", "richtext", "rtf", "tab-separated-values", "uri-list", "xml",
    "xml-external-parsed-entity"};

constexpr std::string_view kReadableApplications[] = {
    "http", "javascript", "json", "rtf", "xml", "xml-dtd", "xml-external-parsed-entity",
    "xmpp+xml", "xop+xml", "xslt+xml", "xv+xml", "x-javascript", "x-www-form-urlencoded"};

// Two entries keep a remark of the media type registry, and match only with it.
constexpr std::string_view kAllApplications[] = {
    "activemessage", "andrew-inset", "applefile", "auth-policy+xml", "batch-SMTP", "beep+xml",
    "cals-1840", "ccxml+xml", "cea-2018+xml", "cellml+xml", "cnrp+xml", "commonground",
    "conference-info+xml", "cpl+xml", "csta+xml", "CSTAdata+xml", "cybercash", "davmount+xml",
    "dca-rft", "dec-dx", "dialog-info+xml", "dicom", "dns", "dvcs", "ecmascript", "EDI-Consent",
    "EDIFACT", "EDI-X12", "emma+xml", "epp+xml", "eshop", "example", "fastinfoset", "fastsoap",
    "fits", "font-tdpfr", "H224", "held+xml", "http", "hyperstudio", "iges", "im-iscomposing+xml",
    "index", "index.cmd", "index.obj", "index.response", "index.vnd", "iotp", "ipfix", "ipp",
    "isup", "javascript", "json", "kpml-request+xml", "kpml-response+xml", "lost+xml",
    "mac-binhex40", "macwriteii", "marc", "mbms-associated-procedure-description+xml",
    "mbms-deregister+xml", "mbms-envelope+xml", "mbms-msk-response+xml", "mbms-msk+xml",
    "mbms-protection-description+xml", "mbms-reception-report+xml", "mbms-register-response+xml",
    "mbms-register+xml", "mbms-user-service-description+xml", "mbox", "media_control+xml",
    "mediaservercontrol+xml", "mikey", "moss-keys", "moss-signature", "mosskey-data",
    "mosskey-request", "mp21", "msword", "mxf", "nasdata", "news-checkgroups", "news-groupinfo",
    "news-transmission", "nss", "ocsp-request", "ocsp-response", "octet-stream", "oda",
    "oebps-package+xml", "ogg", "parityfec", "patch-ops-error+xml", "pdf", "pidf+xml",
    "pidf-diff+xml", "pkix-cert", "pkixcmp", "pkix-crl", "pkix-pkipath", "pls+xml",
    "poc-settings+xml", "postscript", "prs.alvestrand.titrax-sheet", "prs.cww", "prs.nprend",
    "prs.plucker", "rdf+xml", "qsig", "reginfo+xml", "relax-ng-compact-syntax", "remote-printing",
    "resource-lists-diff+xml", "resource-lists+xml", "riscos", "rlmi+xml", "rls-services+xml",
    "rtf", "rtx", "samlassertion+xml", "samlmetadata+xml", "sbml+xml", "scvp-cv-request",
    "scvp-cv-response", "scvp-vp-request", "scvp-vp-response", "sdp", "set-payment",
    "set-payment-initiation", "set-registration", "set-registration-initiation", "sgml",
    "sgml-open-catalog", "shf+xml", "sieve", "simple-filter+xml", "simple-message-summary",
    "simpleSymbolContainer", "slate", "smil (OBSOLETE)", "smil+xml", "soap+fastinfoset",
    "soap+xml", "sparql-query", "sparql-results+xml", "spirits-event+xml", "srgs", "srgs+xml",
    "ssml+xml", "timestamp-query", "timestamp-reply", "tve-trigger", "ulpfec", "vemmi",
    "voicexml+xml", "watcherinfo+xml", "whoispp-query", "whoispp-response", "wita",
    "wordperfect5.1", "wsdl+xml", "wspolicy+xml", "x400-bp", "xcap-att+xml", "xcap-caps+xml",
    "xcap-el+xml", "xcap-error+xml", "xcap-ns+xml", "xcon-conference-info-diff+xml",
    "xcon-conference-info+xml", "xenc+xml", "xhtml-voice+xml (Obsolete)", "xhtml+xml", "xml",
    "xml-dtd", "xml-external-parsed-entity", "xmpp+xml", "xop+xml", "xslt+xml", "xv+xml",
    "x-javascript", "x-www-form-urlencoded"};
// clang-format on

constexpr std::string_view kForms[] = {"form-data"};

constexpr AcceptedSubtypes kSnRows[] = {
    {"text", kCommonTexts}, {"text", kScriptTexts}, {"application", kAllApplications}};
constexpr AcceptedSubtypes kSeaRows[] = {{"text", kCommonTexts},
                                         {"application", kReadableApplications}};
constexpr AcceptedSubtypes kWmRows[] = {
    {"text", kCommonTexts}, {"application", kAllApplications}, {"multipart", kForms}};
constexpr AcceptedSubtypes kCatRows[] = {{"text", kReadableTexts},
                                         {"application", kReadableApplications}};

}  // namespace

constinit const AcceptedContentTypes kSnContentTypes = kSnRows;
constinit const AcceptedContentTypes kSeaContentTypes = kSeaRows;
constinit const AcceptedContentTypes kWmContentTypes = kWmRows;
constinit const AcceptedContentTypes kCatContentTypes = kCatRows;

bool isRejectedContentType(AcceptedContentTypes accepted, std::string_view contentType) {
  const size_t slash = contentType.find('/');
  if (slash == contentType.npos) return true;
  const std::string_view type = contentType.substr(0, slash);
  const std::string_view subtype = contentType.substr(slash + 1);
  return std::ranges::none_of(accepted, [&](const AcceptedSubtypes& row) {
    return row.type == type && std::ranges::find(row.subtypes, subtype) != row.subtypes.end();
  });
}

}  // namespace qel
