/* Phone-test extension library: the phone maker's own commands on top of the
 * vendor diagnostic library.
 *
 * Connections are keyed by the vendor handle. Except for the connection,
 * mode and version calls below, every export takes that handle first and
 * returns a one-byte boolean, non-zero on success; values read from the phone
 * come back through the caller's out-parameters. An unknown handle gives
 * false with nothing sent. The AT and OBEX exports work only in the direct
 * COM-port library mode.
 *
 * Threads: the library keeps one state for the whole process (the
 * connection registry, the library mode, the progress call-back and the
 * progress of the upload under way) and takes no lock; it is meant for one
 * calling thread. The progress state is shared by every connection: two
 * uploads at once, even on two phones, would mix their figures.
 *
 * Pointers and buffers: every buffer is the caller's and no export allocates
 * for it. Each out-parameter must point at the room its row names (the
 * KAVOR_*_MAX sizes below and in the family files; a length passed with a
 * buffer goes in as its capacity). Pointers are not checked for null unless
 * a row says so (the OBEX exports: a null text counts as empty, a null
 * out-parameter gives false with nothing sent).
 */
#ifndef KAVOR_H
#define KAVOR_H

#include "qmsl.h"
#include "qmsl_ber.h"
#include "qmsl_download.h"

#define KAVOR_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Room a caller gives the two version exports (the longest text and its NUL). */
#define KAVOR_VERSION_TEXT_MAX 24

/* Room a caller gives each of KAVOR_CheckSWBuild's five version texts and
 * each of its two build-id texts (longer build-id texts are cut to fit), and
 * KAVOR_BluetoothTestConnect's address text (12 hexadecimal digits, NUL). */
#define KAVOR_VERNO_TEXT_MAX 32
#define KAVOR_BUILD_ID_TEXT_MAX 512
#define KAVOR_BT_ADDRESS_TEXT_MAX 13

/* Progress call-back of the software uploads: the vendor library's download
 * stage, and the percentage (0..100) of the transfer so far, which stays as
 * it was for a transfer of 2000 bytes or less. It runs in the vendor
 * library's context while an upload export runs. */
typedef void (*KavorProgressCallback)(int iStage, int iPercent);

/* --- connection, mode, versions, progress call-back ----------------------- */
/* Connect to the phone on a COM port (or a logical port) after checking the
 * vendor library's version; the handle, or 0 on failure. */
KAVOR_API QmslHandle KAVOR_ConnectServer(unsigned int iComPort);
KAVOR_API QmslHandle KAVOR_ConnectServerWithWait(unsigned int iComPort, unsigned int iWait_ms);
KAVOR_API QmslHandle KAVOR_ConnectServer_LogicalPort(unsigned int iLogicalPort);
KAVOR_API void KAVOR_DisconnectServer(QmslHandle hResourceContext);
KAVOR_API void KAVOR_DisconnectAllServers(void);
/* 1 selects the vendor's server mode (QPST); anything else the direct
 * COM-port mode (QPHONEMS). */
KAVOR_API void KAVOR_SetLibraryMode(unsigned char ucMode);
/* True when the vendor library reports its server mode. */
KAVOR_API unsigned char KAVOR_GetLibraryMode(void);
/* Copy the text for the current mode; the buffer needs KAVOR_VERSION_TEXT_MAX
 * bytes. The first returns the bytes copied, NUL included. */
KAVOR_API unsigned int KAVOR_GetExtensionVersion(char* pcVersion);
KAVOR_API void KAVOR_GetSupportedQLibVersion(char* pcVersion);
/* Store the one process-wide progress call-back (the handle selects nothing). */
KAVOR_API void KAVOR_SetCallback(QmslHandle hResourceContext, KavorProgressCallback pCallback);

/* --- the command families -------------------------------------------------- */
#define KAVOR_EXPORT(family, name, member, params, args) KAVOR_API unsigned char name params;
#include "kavor_exports.inc"
#undef KAVOR_EXPORT

#ifdef __cplusplus
}
#endif

#endif
