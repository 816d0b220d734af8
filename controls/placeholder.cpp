// The label control library starts empty; its sources join it as they are written.
