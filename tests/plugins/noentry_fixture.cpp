// A library in the plug-in folder that lacks the rewriting entry point.
extern "C" int SomethingElse() { return 1; }
