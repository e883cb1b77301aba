"""A small tree of files made for a script's test, so that each case shows the files it is about."""
import os


def write_tree(root, files):
    """Writes {path relative to root: text} under root, making the folders they need."""
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as f:
            f.write(text)
