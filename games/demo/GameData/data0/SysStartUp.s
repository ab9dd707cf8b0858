// System scripts: labels that replace the engine's built-in screens.
@@top
\wait,0
