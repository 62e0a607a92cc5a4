// Runtime framework stand-in: driver interface, private runtimes, settings bases.
