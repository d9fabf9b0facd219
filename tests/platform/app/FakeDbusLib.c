/* A stand-in for libdbus-1 that the system-services tests load in its place:
 * the ten functions the browser opener uses, with outcomes the test chooses
 * and a record of what was asked. Built once whole and once without
 * dbus_connection_flush (FAKE_DBUS_WITHOUT_FLUSH), for the missing-symbol
 * case. Its functions never call each other through their exported names, so
 * the real libdbus in the same process cannot step in. */

#include <stdlib.h>
#include <string.h>

typedef unsigned int dbus_bool_t;
/* The caller allocates this struct, and dbus_error_init clears its full size, so the layout has to
   match libdbus's public one. */
typedef struct {
    const char* name;
    const char* message;
    unsigned int dummy1 : 1, dummy2 : 1, dummy3 : 1, dummy4 : 1, dummy5 : 1;
    void* padding1;
} DBusError;
/* Much smaller than libdbus's own iterator: only the first pointer of the caller's storage is
   used. */
typedef struct {
    void* message;
} DBusMessageIter;

/* Each mode fails one step of the call, and the steps before it succeed. */
enum { OK = 0, BUS_FAILS = 1, NO_OWNER = 2, CALL_FAILS = 3, APPEND_FAILS = 4, SEND_FAILS = 5 };

static int mode = OK;
/* Only the addresses of these two matter: they serve as handles, and later calls compare against
   them. */
static int connection_token;
static int message_token;
static char record_destination[256], record_path[256], record_interface[256], record_member[256];
static char record_url[8192];
static int record_arg_type;
/* Messages alive and errors filled also count down, so 0 at the end means that everything was
   released. */
static int count_sent, count_flush, count_messages_alive, count_errors_filled, count_bus_get;

/* The message is a heap copy for dbus_error_free to release; the name is kept as a bare pointer.
   With a null error nothing is filled or counted. */
static void fill(DBusError* e, const char* name, const char* message) {
    if (!e) return;
    e->name = name;
    e->message = strdup(message);
    ++count_errors_filled;
}

/* strncpy leaves no terminator when the source fills the buffer, hence the last byte: a
   300-character path is kept as its first 255. */
static void copy(char* to, const char* from, size_t size) {
    strncpy(to, from ? from : "", size - 1);
    to[size - 1] = '\0';
}

/* Call it with no message outstanding, or a later unref takes the count from 0 to -1. */
void fake_dbus_reset(int new_mode) {
    mode = new_mode;
    record_destination[0] = record_path[0] = record_interface[0] = record_member[0] = record_url[0] = '\0';
    record_arg_type = 0;
    count_sent = count_flush = count_messages_alive = count_errors_filled = count_bus_get = 0;
}

const char* fake_dbus_record(const char* field) {
    if (!strcmp(field, "destination")) return record_destination;
    if (!strcmp(field, "path")) return record_path;
    if (!strcmp(field, "interface")) return record_interface;
    if (!strcmp(field, "member")) return record_member;
    if (!strcmp(field, "url")) return record_url;
    return "";
}

/* An unknown name gives -1, so a misspelt one cannot pass for a count of 0. */
int fake_dbus_count(const char* what) {
    if (!strcmp(what, "sent")) return count_sent;
    if (!strcmp(what, "flush")) return count_flush;
    if (!strcmp(what, "messages alive")) return count_messages_alive;
    if (!strcmp(what, "errors filled")) return count_errors_filled;
    if (!strcmp(what, "bus_get")) return count_bus_get;
    if (!strcmp(what, "arg type")) return record_arg_type;
    return -1;
}

void dbus_error_init(DBusError* e) { memset(e, 0, sizeof *e); }

void dbus_error_free(DBusError* e) {
    /* A set name marks a filled error, so freeing one that was only initialised leaves the count
       alone. The memset makes a second free do nothing. */
    if (e->name) --count_errors_filled;
    free((void*)e->message);
    memset(e, 0, sizeof *e);
}

void* dbus_bus_get(int type, DBusError* e) {
    ++count_bus_get;
    /* Type 0 is libdbus's session bus; a request for another bus fails in every mode. */
    if (type != 0 || mode == BUS_FAILS) {
        fill(e, "org.freedesktop.DBus.Error.NoServer", "no bus in this test");
        return NULL;
    }
    return &connection_token;
}

dbus_bool_t dbus_bus_name_has_owner(void* connection, const char* name, DBusError* e) {
    (void)connection;
    if (mode == NO_OWNER) {
        fill(e, "org.freedesktop.DBus.Error.NameHasNoOwner", name);
        return 0;
    }
    return 1;
}

void* dbus_message_new_method_call(const char* destination, const char* path, const char* interface,
                                   const char* member) {
    /* Fails before anything is recorded or counted, so the caller has no message to unref. */
    if (mode == CALL_FAILS) return NULL;
    copy(record_destination, destination, sizeof record_destination);
    copy(record_path, path, sizeof record_path);
    copy(record_interface, interface, sizeof record_interface);
    copy(record_member, member, sizeof record_member);
    ++count_messages_alive;
    return &message_token;
}

void dbus_message_iter_init_append(void* message, DBusMessageIter* iter) { iter->message = message; }

dbus_bool_t dbus_message_iter_append_basic(DBusMessageIter* iter, int type, const void* value) {
    if (mode == APPEND_FAILS || iter->message != &message_token) return 0;
    record_arg_type = type;
    /* As in libdbus, value points to the argument, here a string pointer, hence the double
       indirection. The type is recorded but not checked, so only string-like arguments may be
       passed. */
    copy(record_url, *(const char* const*)value, sizeof record_url);
    return 1;
}

dbus_bool_t dbus_connection_send(void* connection, void* message, unsigned int* serial) {
    /* A failed send leaves the message with the caller, whose unref is still needed to bring the
       count back to 0. */
    if (mode == SEND_FAILS || connection != &connection_token || message != &message_token) return 0;
    if (serial) *serial = 1;
    ++count_sent;
    return 1;
}

#ifndef FAKE_DBUS_WITHOUT_FLUSH
void dbus_connection_flush(void* connection) {
    if (connection == &connection_token) ++count_flush;
}
#endif

void dbus_message_unref(void* message) {
    if (message == &message_token) --count_messages_alive;
}
