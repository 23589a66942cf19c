#pragma once
// The kit's file reader over the program's devices: once installed, the kit
// opens model and sequence-set names such as "mod:Models/Objects/crate.model"
// through BLFileSystem (mounts included), like every other loader; a name
// without a device goes to the default device. Installed at start-up after
// the devices are mounted.

void InstallKitFileReader();
