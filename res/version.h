// Zorvane's version, in one place: the exe's version record below in zorvane.rc (which About
// shows), its application manifest, and the release's zip names, README.txt and package
// manifests (scripts/release.sh) all take it from these four numbers.
#define ZORVANE_VERSION_MAJOR 8
#define ZORVANE_VERSION_MINOR 6
#define ZORVANE_VERSION_PATCH 0
#define ZORVANE_VERSION_BUILD 1
