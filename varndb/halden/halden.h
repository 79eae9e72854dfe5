/* Host identity of the station: its name, IPv4 address and MAC id, for the
 * registration with the production database. Stateless; no configuration.
 *
 * Threads: the calls keep no state of their own and may be called from any
 * thread. Buffers are the caller's, sized by the HALDEN_*_SIZE constants
 * below; none may be NULL (it is not checked).
 */
#ifndef HALDEN_H
#define HALDEN_H

#define HALDEN_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Buffer sizes the callers pass. */
#define HALDEN_NAME_SIZE 256 /* official host name, at most 255 characters */
#define HALDEN_IP_SIZE 16    /* dotted IPv4 address */
#define HALDEN_MAC_SIZE 13   /* 12 lower-case hex digits */

/* The official name of the local host and its first IPv4 address.
 * 0 on success; -1 when the local name cannot be resolved (name and ip are
 * left as they were). A longer official name is cut to 255 characters. */
HALDEN_API int getHostData(char* name, char* ip);

/* The station's MAC id: the hardware address of its network card, as 12
 * lower-case hex digits. Always 0.
 * Only adapters with an address count (loopback and all-zero addresses are
 * skipped). Of these, in the order of their interface index:
 *   1. the first with a device behind it (/sys/class/net/<name>/device
 *      exists: a network card, not a bridge, tunnel, ifb, veth or dummy);
 *   2. else the first that is up;
 *   3. else (none has a device and none is up) the first at all;
 *   4. else (no adapter has an address) twelve zeros.
 * So a virtual adapter that comes or goes, or is taken up or down, does not
 * change the MAC id of a station that has a network card. */
HALDEN_API int getMACId(char* mac);

#ifdef __cplusplus
}
#endif

#endif /* HALDEN_H */
