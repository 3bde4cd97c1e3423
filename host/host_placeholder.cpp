// The desktop host grows here; this unit keeps the library non-empty until then.
