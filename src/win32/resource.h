// Resource ids shared by the C++ code and res/zorvane.rc; keep to plain
// #defines so that windres's preprocessor can read this file too.
#ifndef ZORVANE_RESOURCE_H
#define ZORVANE_RESOURCE_H

#define IDI_ZORVANE 1

#define IDB_PADLOCK 101
#define IDB_CHECK_ON 102
#define IDB_CHECK_OFF 103

#endif
