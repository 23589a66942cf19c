#pragma once
// The event stream: the factory that makes an event class from its wire id,
// the receive loop that runs a stream as it arrives, and the immediate
// write of one event. The queues' flush (MPEventQueue::Flush) lives here
// too. Main thread only.
//
// A stream is a bit-packed sequence of events, each its wire id as int32
// and then its payload, with no lengths and no padding.

#include "game/events/MPEvent.h"

#include <cstdint>

class EMemoryArchive;

// A new event of the id's class with its defaults (a client event's sender
// -1); null for an id outside 0 to kMPLastEventId and for an id whose class
// the program does not have.
MPEvent* CreateMPEvent(int32_t wireId);

// Writes the event's id and payload into the stream, then deletes it. A
// null stream or event writes nothing (the event is still deleted).
void WriteMPEventNow(EMemoryArchive* stream, MPEvent* event);

enum class MPStreamResult : int32_t
{
    // every readable event ran (or was skipped by the rules below)
    kDone = 0,
    // the stream stopped at damage or at an event the peer may not send:
    // the sender must be dropped (a client by the server, the server by a
    // client as on a lost connection)
    kBroken = 1,
};

// Runs a received stream in stream order. `sender` is -1 for a stream from
// the server and the client's player number (1 to 3) for one from a client.
//
// 1. An int32 is read as the wire id; when it cannot be read the stream is
//    done.
// 2. An id that creates nothing is skipped: the next 32 bits are the next
//    id.
// 3. A client class in the server's stream, or a server class in a
//    client's, ends the stream as broken.
// 4. A client event gets the sender before its payload is read.
// 5. The payload is read. A payload merely cut short runs with the defaults
//    of what was missing. A reader that refuses what arrived (it marks the
//    archive, EArchive::MarkReadFailed, as the string table does for a text
//    the stream ends inside) ends the stream as broken without running the
//    event. An event that read a non-finite number does not run.
// 6. Before a client's hello has been accepted (its player record has no
//    name) only its hello runs; its other events are read and dropped.
// 7. The event runs and is deleted.
MPStreamResult ExecuteMPEventStream(EMemoryArchive* stream, int32_t sender);
