/*
 * Translates socket failures of a POSIX system into Winsock terms, in two independent steps.
 * wsaErrorFromErrno turns an errno value into a Winsock code, and wsaErrorName turns such a code
 * into its symbolic name for messages. Both are linear searches over constant tables, so they hold
 * no state, allocate nothing and can be called from different threads at once. The fallback code
 * of the first step is itself in the name table, so whatever wsaErrorFromErrno returns has a name.
 */
#include <ryx/platform/Winsock.h>

#include <cerrno>
#include <utility>

namespace platform {

namespace {

struct ErrorName {
    int code;
    // Points to a string literal, so a name handed out stays valid for the whole run and must not
    // be freed.
    const char16_t* name;
};

// The named Winsock error codes: 10004, 10009, 10013, 10014, 10022, 10024, 10035-10071, 10091-10093,
// 10101-10112 and 11001-11031.
constexpr ErrorName ERROR_NAMES[] = {
    {10004, u"WSAEINTR"},
    {10009, u"WSAEBADF"},
    {10013, u"WSAEACCES"},
    {10014, u"WSAEFAULT"},
    {10022, u"WSAEINVAL"},
    {10024, u"WSAEMFILE"},
    {10035, u"WSAEWOULDBLOCK"},
    {10036, u"WSAEINPROGRESS"},
    {10037, u"WSAEALREADY"},
    {10038, u"WSAENOTSOCK"},
    {10039, u"WSAEDESTADDRREQ"},
    {10040, u"WSAEMSGSIZE"},
    {10041, u"WSAEPROTOTYPE"},
    {10042, u"WSAENOPROTOOPT"},
    {10043, u"WSAEPROTONOSUPPORT"},
    {10044, u"WSAESOCKTNOSUPPORT"},
    {10045, u"WSAEOPNOTSUPP"},
    {10046, u"WSAEPFNOSUPPORT"},
    {10047, u"WSAEAFNOSUPPORT"},
    {10048, u"WSAEADDRINUSE"},
    {10049, u"WSAEADDRNOTAVAIL"},
    {10050, u"WSAENETDOWN"},
    {10051, u"WSAENETUNREACH"},
    {10052, u"WSAENETRESET"},
    {10053, u"WSAECONNABORTED"},
    {10054, u"WSAECONNRESET"},
    {10055, u"WSAENOBUFS"},
    {10056, u"WSAEISCONN"},
    {10057, u"WSAENOTCONN"},
    {10058, u"WSAESHUTDOWN"},
    {10059, u"WSAETOOMANYREFS"},
    {10060, u"WSAETIMEDOUT"},
    {10061, u"WSAECONNREFUSED"},
    {10062, u"WSAELOOP"},
    {10063, u"WSAENAMETOOLONG"},
    {10064, u"WSAEHOSTDOWN"},
    {10065, u"WSAEHOSTUNREACH"},
    {10066, u"WSAENOTEMPTY"},
    {10067, u"WSAEPROCLIM"},
    {10068, u"WSAEUSERS"},
    {10069, u"WSAEDQUOT"},
    {10070, u"WSAESTALE"},
    {10071, u"WSAEREMOTE"},
    {10091, u"WSASYSNOTREADY"},
    {10092, u"WSAVERNOTSUPPORTED"},
    {10093, u"WSANOTINITIALISED"},
    {10101, u"WSAEDISCON"},
    {10102, u"WSAENOMORE"},
    {10103, u"WSAECANCELLED"},
    {10104, u"WSAEINVALIDPROCTABLE"},
    {10105, u"WSAEINVALIDPROVIDER"},
    {10106, u"WSAEPROVIDERFAILEDINIT"},
    {10107, u"WSASYSCALLFAILURE"},
    {10108, u"WSASERVICE_NOT_FOUND"},
    {10109, u"WSATYPE_NOT_FOUND"},
    {10110, u"WSA_E_NO_MORE"},
    {10111, u"WSA_E_CANCELLED"},
    {10112, u"WSAEREFUSED"},
    {11001, u"WSAHOST_NOT_FOUND"},
    {11002, u"WSATRY_AGAIN"},
    {11003, u"WSANO_RECOVERY"},
    {11004, u"WSANO_DATA"},
    {11005, u"WSA_QOS_RECEIVERS"},
    {11006, u"WSA_QOS_SENDERS"},
    {11007, u"WSA_QOS_NO_SENDERS"},
    {11008, u"WSA_QOS_NO_RECEIVERS"},
    {11009, u"WSA_QOS_REQUEST_CONFIRMED"},
    {11010, u"WSA_QOS_ADMISSION_FAILURE"},
    {11011, u"WSA_QOS_POLICY_FAILURE"},
    {11012, u"WSA_QOS_BAD_STYLE"},
    {11013, u"WSA_QOS_BAD_OBJECT"},
    {11014, u"WSA_QOS_TRAFFIC_CTRL_ERROR"},
    {11015, u"WSA_QOS_GENERIC_ERROR"},
    {11016, u"WSA_QOS_ESERVICETYPE"},
    {11017, u"WSA_QOS_EFLOWSPEC"},
    {11018, u"WSA_QOS_EPROVSPECBUF"},
    {11019, u"WSA_QOS_EFILTERSTYLE"},
    {11020, u"WSA_QOS_EFILTERTYPE"},
    {11021, u"WSA_QOS_EFILTERCOUNT"},
    {11022, u"WSA_QOS_EOBJLENGTH"},
    {11023, u"WSA_QOS_EFLOWCOUNT"},
    {11024, u"WSA_QOS_EUNKOWNPSOBJ"},
    {11025, u"WSA_QOS_EPOLICYOBJ"},
    {11026, u"WSA_QOS_EFLOWDESC"},
    {11027, u"WSA_QOS_EPSFLOWSPEC"},
    {11028, u"WSA_QOS_EPSFILTERSPEC"},
    {11029, u"WSA_QOS_ESDMODEOBJ"},
    {11030, u"WSA_QOS_ESHAPERATEOBJ"},
    {11031, u"WSA_QOS_RESERVED_PETYPE"},
};

// Catches a row lost or added by accident: the listed ranges hold 6 + 37 + 3 + 12 + 31 = 89 codes.
// A deliberate change to the table has to change this number too.
static_assert(std::size(ERROR_NAMES) == 89);

// The errno values of socket calls and their Winsock counterparts.
constexpr std::pair<int, int> ERRNO_CODES[] = {
    {EINTR, 10004},        {EBADF, 10009},           {EACCES, 10013},          {EPERM, 10013},
    {EFAULT, 10014},       {EINVAL, 10022},          {EMFILE, 10024},          {ENFILE, 10024},
    {EAGAIN, 10035},       {EINPROGRESS, 10036},     {EALREADY, 10037},        {ENOTSOCK, 10038},
    {EDESTADDRREQ, 10039}, {EMSGSIZE, 10040},        {EPROTOTYPE, 10041},      {ENOPROTOOPT, 10042},
    {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},   {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047}, {EADDRINUSE, 10048},      {EADDRNOTAVAIL, 10049},   {ENETDOWN, 10050},
    {ENETUNREACH, 10051},  {ENETRESET, 10052},       {ECONNABORTED, 10053},    {ECONNRESET, 10054},
    {ENOBUFS, 10055},      {ENOMEM, 10055},          {EISCONN, 10056},         {ENOTCONN, 10057},
    {ESHUTDOWN, 10058},    {ETOOMANYREFS, 10059},    {ETIMEDOUT, 10060},       {ECONNREFUSED, 10061},
    {ELOOP, 10062},        {ENAMETOOLONG, 10063},    {EHOSTDOWN, 10064},       {EHOSTUNREACH, 10065},
    {ENOTEMPTY, 10066},    {EUSERS, 10068},          {EDQUOT, 10069},          {ESTALE, 10070},
    {EREMOTE, 10071},
};

}  // namespace

// Compares the code with the rows in turn. For example, 10054 gives WSAECONNRESET.
const char16_t* wsaErrorName(int code) {
    for (const ErrorName& entry : ERROR_NAMES) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    // Codes outside the table, including 0 and raw errno values, have no name, so callers have to
    // be ready for null.
    return nullptr;
}

// Several errno values may share a code, so the mapping cannot be reversed: EACCES and EPERM both
// become 10013, EMFILE and ENFILE 10024, ENOBUFS and ENOMEM 10055.
int wsaErrorFromErrno(int error) {
    // POSIX lets EWOULDBLOCK and EAGAIN be the same number or two different ones. The table lists
    // just EAGAIN, so this test covers systems where they differ; both give 10035.
    if (error == EWOULDBLOCK) {
        return WSAEWOULDBLOCK;
    }
    for (const auto& [errnoValue, code] : ERRNO_CODES) {
        if (errnoValue == error) {
            return code;
        }
    }
    // Anything unlisted ends here as the general code 10107. That includes 0, so call this after a
    // failure and not to find out whether there was one.
    return WSASYSCALLFAILURE;
}

}  // namespace platform
