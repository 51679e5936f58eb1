<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>BatchController</name>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message numerus="yes">
        <source>Starting batch encode of %n file(s)...</source>
        <translation>
            <numerusform>Début de la conversion d&apos;un lot de %n fichier…</numerusform>
            <numerusform>Début de la conversion d&apos;un lot de %n fichiers…</numerusform>
        </translation>
    </message>
    <message>
        <source>Note: VP9/WebM encoding can be slow. Please be patient.</source>
        <translation>Remarque&#xa0;: la conversion en VP9/WebM peut être lente. Merci de patienter.</translation>
    </message>
    <message>
        <source>Cancelling encoding...</source>
        <translation>Annulation de la conversion…</translation>
    </message>
    <message>
        <source>Paused.</source>
        <translation>En pause.</translation>
    </message>
    <message>
        <source>Resumed.</source>
        <translation>Reprise.</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>Paused: file %1/%2: %3</source>
        <translation>En pause&#xa0;: fichier %1/%2&#xa0;: %3</translation>
    </message>
    <message>
        <source>Encoding file %1/%2: %3</source>
        <translation>Conversion du fichier %1/%2&#xa0;: %3</translation>
    </message>
    <message>
        <source>--- Starting file %1/%2: %3 ---</source>
        <translation>--- Début du fichier %1/%2&#xa0;: %3 ---</translation>
    </message>
    <message numerus="yes">
        <source>Completed %1/%n files</source>
        <translation>
            <numerusform>Fichiers terminés&#xa0;: %1 sur %n</numerusform>
            <numerusform>Fichiers terminés&#xa0;: %1 sur %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Encoding complete!</source>
        <translation>Conversion terminée&#xa0;!</translation>
    </message>
    <message>
        <source>Could not create the output folder %1: %2</source>
        <translation>Impossible de créer le dossier de sortie %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Ignoré</translation>
    </message>
    <message>
        <source>Resumed: the computer is on mains power again.</source>
        <translation>Reprise&#xa0;: l&apos;ordinateur est de nouveau sur secteur.</translation>
    </message>
    <message numerus="yes">
        <source>Encoding %n files, from file %1/%2: %3</source>
        <translation>
            <numerusform>Conversion de %n fichier, à partir du fichier %1/%2&#xa0;: %3</numerusform>
            <numerusform>Conversion de %n fichiers, à partir du fichier %1/%2&#xa0;: %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Paused: %n files, from file %1/%2: %3</source>
        <translation>
            <numerusform>En pause&#xa0;: %n fichier, à partir du fichier %1/%2&#xa0;: %3</numerusform>
            <numerusform>En pause&#xa0;: %n fichiers, à partir du fichier %1/%2&#xa0;: %3</numerusform>
        </translation>
    </message>
    <message>
        <source>Files from %1 go to %2</source>
        <translation>Les fichiers de %1 vont dans %2</translation>
    </message>
</context>
<context>
    <name>BatchDesktop</name>
    <message>
        <source>Could not keep the computer awake: it may go to sleep during this batch. To be safe, turn off automatic sleep in the power settings until it has finished.</source>
        <translation>Impossible d&apos;empêcher la mise en veille de l&apos;ordinateur&#xa0;: il risque de se mettre en veille pendant ce lot. Par précaution, désactivez la mise en veille automatique dans les paramètres d&apos;alimentation jusqu&apos;à la fin du lot.</translation>
    </message>
    <message>
        <source>Converting 1 file</source>
        <translation>Conversion d&apos;un fichier</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>Conversion de %n fichier</numerusform>
            <numerusform>Conversion de %n fichiers</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not suspend the computer: %1</source>
        <translation>Impossible de mettre l&apos;ordinateur en veille&#xa0;: %1</translation>
    </message>
    <message>
        <source>Could not power off the computer: %1</source>
        <translation>Impossible d&apos;éteindre l&apos;ordinateur&#xa0;: %1</translation>
    </message>
    <message>
        <source>Conversion paused</source>
        <translation>Conversion en pause</translation>
    </message>
</context>
<context>
    <name>BatchEstimate</name>
    <message>
        <source>estimating time left in this batch</source>
        <translation>estimation du temps restant du lot</translation>
    </message>
    <message>
        <source>this batch is almost done</source>
        <translation>ce lot est presque terminé</translation>
    </message>
    <message>
        <source>about %1 left in this batch</source>
        <translation>reste environ %1 pour ce lot</translation>
    </message>
    <message>
        <source>this batch took %1</source>
        <translation>ce lot a pris %1</translation>
    </message>
</context>
<context>
    <name>BatchHold</name>
    <message>
        <source>Paused: the disk of %1 is full. Free some space, then press Resume.</source>
        <translation>En pause&#xa0;: le disque de %1 est plein. Libérez de l’espace, puis cliquez sur «&#xa0;Reprendre&#xa0;».</translation>
    </message>
    <message>
        <source>Paused: %1 is not reachable. Reconnect it, then press Resume.</source>
        <translation>En pause&#xa0;: %1 n’est pas accessible. Reconnectez-le, puis cliquez sur «&#xa0;Reprendre&#xa0;».</translation>
    </message>
    <message>
        <source>Paused: %1 is in use by another program. Close it, then press Resume.</source>
        <translation>En pause&#xa0;: %1 est utilisé par un autre programme. Fermez-le, puis cliquez sur «&#xa0;Reprendre&#xa0;».</translation>
    </message>
</context>
<context>
    <name>BatchOutcome</name>
    <message numerus="yes">
        <source>%n converted</source>
        <translation>
            <numerusform>%n converti</numerusform>
            <numerusform>%n convertis</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n en échec</numerusform>
            <numerusform>%n en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n skipped</source>
        <translation>
            <numerusform>%n ignoré</numerusform>
            <numerusform>%n ignorés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not started (cancelled)</source>
        <translation>
            <numerusform>%n non commencé (annulé)</numerusform>
            <numerusform>%n non commencés (annulés)</numerusform>
        </translation>
    </message>
    <message>
        <source>Done: %1.</source>
        <translation>Terminé&#xa0;: %1.</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message numerus="yes">
        <source>… and %n more</source>
        <translation>
            <numerusform>… et %n autre</numerusform>
            <numerusform>… et %n autres</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cancelled</source>
        <translation>
            <numerusform>%n annulé</numerusform>
            <numerusform>%n annulés</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CountdownBox</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>EncoderWindow</name>
    <message>
        <source>FFmpeg was not found on the executable search path (PATH). Install FFmpeg (for example: sudo apt install ffmpeg) and make sure the ffmpeg program is on PATH, then restart Tarnwhistle.</source>
        <translation>FFmpeg est introuvable dans le chemin de recherche des programmes (PATH). Installez FFmpeg (par exemple&#xa0;: sudo apt install ffmpeg), vérifiez que le programme ffmpeg figure dans PATH, puis redémarrez Tarnwhistle.</translation>
    </message>
    <message>
        <source>(Same as input)</source>
        <translation>(dossier du fichier d&apos;entrée)</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Parcourir…</translation>
    </message>
    <message>
        <source>Choose the folder the output files are written to</source>
        <translation>Choisir le dossier où les fichiers de sortie sont écrits</translation>
    </message>
    <message>
        <source>Same as Input</source>
        <translation>Dossier du fichier d&apos;entrée</translation>
    </message>
    <message>
        <source>Forget the chosen folder and write each output file beside its input file again.</source>
        <translation>Oublier le dossier choisi et écrire de nouveau chaque fichier de sortie à côté de son fichier d&apos;entrée.</translation>
    </message>
    <message>
        <source>&amp;Output Directory:</source>
        <translation>D&amp;ossier de sortie&#xa0;:</translation>
    </message>
    <message>
        <source>Start Encoding</source>
        <translation>Lancer la conversion</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop the conversion where it is, for instance to free the computer for a while. Nothing is lost: &quot;Resume&quot; goes on from the same place. The computer may go to sleep while the batch is paused.</source>
        <translation>Interrompre la conversion là où elle en est, par exemple pour libérer l&apos;ordinateur un moment. Rien n&apos;est perdu&#xa0;: «&#xa0;Reprendre&#xa0;» repart du même endroit. L&apos;ordinateur peut se mettre en veille tant que le lot est en pause.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Select Output Directory</source>
        <translation>Sélectionner le dossier de sortie</translation>
    </message>
    <message>
        <source>No Files</source>
        <translation>Aucun fichier</translation>
    </message>
    <message>
        <source>Please add files to encode.</source>
        <translation>Veuillez ajouter des fichiers à convertir.</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>All encoding jobs finished!</source>
        <translation>Toutes les conversions sont terminées&#xa0;!</translation>
    </message>
    <message>
        <source>Skip files already converted</source>
        <translation>Ignorer les fichiers déjà convertis</translation>
    </message>
    <message>
        <source>Leave out every file whose output file is there already, for instance to go on with a batch that was interrupted. Tarnwhistle gives an output file its name only once it is complete.</source>
        <translation>Laisser de côté chaque fichier dont le fichier de sortie existe déjà, par exemple pour reprendre un lot interrompu. Tarnwhistle ne donne son nom à un fichier de sortie qu&apos;une fois celui-ci complet.</translation>
    </message>
    <message>
        <source>A batch is running. Stop it and close Tarnwhistle?</source>
        <translation>Un lot est en cours. L&apos;arrêter et fermer Tarnwhistle&#xa0;?</translation>
    </message>
    <message>
        <source>Keep Converting</source>
        <translation>Continuer la conversion</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Arrêter et fermer</translation>
    </message>
    <message>
        <source>FFmpeg was not found. Put ffmpeg.exe in the folder of Tarnwhistle (%1), or install FFmpeg, put the folder that holds ffmpeg.exe on PATH and restart Tarnwhistle.</source>
        <translation>FFmpeg est introuvable. Placez ffmpeg.exe dans le dossier de Tarnwhistle (%1), ou installez FFmpeg, ajoutez le dossier contenant ffmpeg.exe à PATH et redémarrez Tarnwhistle.</translation>
    </message>
    <message>
        <source>Retry Failed</source>
        <translation>Réessayer les échecs</translation>
    </message>
    <message>
        <source>Convert again, with the settings their batch had, the files of the last batch that failed, timed out, were cancelled or were not started.</source>
        <translation>Convertir à nouveau, avec les réglages de leur lot, les fichiers du dernier lot qui ont échoué, dépassé le délai, été annulés ou pas commencés.</translation>
    </message>
    <message>
        <source>Converting file %1 of %2</source>
        <translation>Conversion du fichier %1 sur %2</translation>
    </message>
    <message numerus="yes">
        <source>How many files are converted at the same time. For sound files a number near the processor&apos;s cores (%n here) converts a large batch several times faster, since each audio encoder uses one core. For video it gains little: the video encoder already uses all the cores.</source>
        <translation>
            <numerusform>Nombre de fichiers convertis en même temps. Pour les fichiers son, un nombre proche du nombre de cœurs du processeur (%n ici) convertit un grand lot plusieurs fois plus vite, car chaque encodeur audio utilise un cœur. Pour la vidéo, le gain est faible&#xa0;: l&apos;encodeur vidéo utilise déjà tous les cœurs.</numerusform>
            <numerusform>Nombre de fichiers convertis en même temps. Pour les fichiers son, un nombre proche du nombre de cœurs du processeur (%n ici) convertit un grand lot plusieurs fois plus vite, car chaque encodeur audio utilise un cœur. Pour la vidéo, le gain est faible&#xa0;: l&apos;encodeur vidéo utilise déjà tous les cœurs.</numerusform>
        </translation>
    </message>
    <message>
        <source>Number of files converted at the same time</source>
        <translation>Nombre de fichiers convertis en même temps</translation>
    </message>
    <message>
        <source>Files &amp;at once:</source>
        <translation>Fichiers &amp;simultanés&#xa0;:</translation>
    </message>
    <message>
        <source>Files That Cannot Be Written</source>
        <translation>Fichiers impossibles à écrire</translation>
    </message>
    <message>
        <source>Go On Without Them</source>
        <translation>Continuer sans eux</translation>
    </message>
    <message>
        <source>Go Back</source>
        <translation>Revenir</translation>
    </message>
    <message>
        <source>These files of the batch cannot be written as planned, and would not be converted:</source>
        <translation>Ces fichiers du lot ne peuvent pas être écrits comme prévu et ne seraient pas convertis&#xa0;:</translation>
    </message>
</context>
<context>
    <name>EncodingThread</name>
    <message>
        <source>FFmpeg not found. Please install FFmpeg and add it to PATH.</source>
        <translation>FFmpeg introuvable. Veuillez installer FFmpeg et l&apos;ajouter à PATH.</translation>
    </message>
    <message>
        <source>FFmpeg error: </source>
        <translation>Erreur de FFmpeg&#xa0;: </translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>Skipped: the output file is also an input file of this batch, so it was left untouched</source>
        <translation>Ignoré&#xa0;: le fichier de sortie est aussi un fichier d&apos;entrée de ce lot, il n&apos;a donc pas été modifié</translation>
    </message>
    <message>
        <source>Skipped: another file of this batch writes the same output (%1)</source>
        <translation>Ignoré&#xa0;: un autre fichier de ce lot écrit le même fichier de sortie (%1)</translation>
    </message>
    <message>
        <source>Cancelled by user</source>
        <translation>Annulé par l&apos;utilisateur</translation>
    </message>
    <message>
        <source>Encoding timed out (over 1 hour)</source>
        <translation>Délai de conversion dépassé (plus d&apos;une heure)</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Réussi</translation>
    </message>
    <message>
        <source>Skipped: its output file already exists</source>
        <translation>Ignoré&#xa0;: son fichier de sortie existe déjà</translation>
    </message>
    <message>
        <source>Skipped: the file it would write while converting (%1) is also a file of this batch, so it was left untouched</source>
        <translation>Ignoré&#xa0;: le fichier qu&apos;il écrirait pendant la conversion (%1) est aussi un fichier de ce lot, il n&apos;a donc pas été modifié</translation>
    </message>
    <message>
        <source>Could not create the output folder: %1</source>
        <translation>Impossible de créer le dossier de sortie&#xa0;: %1</translation>
    </message>
    <message>
        <source>Could not save the converted file under its name: %1</source>
        <translation>Impossible d&apos;enregistrer le fichier converti sous son nom&#xa0;: %1</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>N&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>The converted file keeps today&apos;s date: %1</source>
        <translation>Le fichier converti garde la date d&apos;aujourd&apos;hui&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>EndNotice</name>
    <message>
        <source>1 file converted</source>
        <translation>1 fichier converti</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n fichier converti</numerusform>
            <numerusform>%n fichiers convertis</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n failed</source>
        <translation>
            <numerusform>, %n en échec</numerusform>
            <numerusform>, %n en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n skipped</source>
        <translation>
            <numerusform>, %n ignoré</numerusform>
            <numerusform>, %n ignorés</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion stopped</source>
        <translation>Conversion interrompue</translation>
    </message>
    <message numerus="yes">
        <source>, %n not started</source>
        <translation>
            <numerusform>, %n non commencé</numerusform>
            <numerusform>, %n non commencés</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversion terminée</translation>
    </message>
    <message numerus="yes">
        <source>, %n cancelled</source>
        <translation>
            <numerusform>, %n annulé</numerusform>
            <numerusform>, %n annulés</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion paused</source>
        <translation>Conversion en pause</translation>
    </message>
</context>
<context>
    <name>EndOfBatch</name>
    <message>
        <source>%1 when done: cancelled.</source>
        <translation>%1 une fois terminé&#xa0;: annulé.</translation>
    </message>
    <message>
        <source>Suspending the computer.</source>
        <translation>Mise en veille de l&apos;ordinateur.</translation>
    </message>
    <message>
        <source>Powering off the computer.</source>
        <translation>Extinction de l&apos;ordinateur.</translation>
    </message>
</context>
<context>
    <name>EntryState</name>
    <message>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>Converting %1%</source>
        <translation>Conversion %1&#xa0;%</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>Converti</translation>
    </message>
    <message>
        <source>Converted in %1</source>
        <translation>Converti en %1</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>Timed out</source>
        <translation>Délai dépassé</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>Pas commencé</translation>
    </message>
    <message>
        <source>Not run</source>
        <translation>Pas exécuté</translation>
    </message>
    <message>
        <source>Already converted</source>
        <translation>Déjà converti</translation>
    </message>
    <message>
        <source>disk full</source>
        <translation>disque plein</translation>
    </message>
    <message>
        <source>folder unreachable</source>
        <translation>dossier inaccessible</translation>
    </message>
    <message>
        <source>output in use</source>
        <translation>sortie utilisée</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
</context>
<context>
    <name>FileDates</name>
    <message>
        <source>the original&apos;s date cannot be read</source>
        <translation>la date de l&apos;original ne peut pas être lue</translation>
    </message>
</context>
<context>
    <name>FileListPanel</name>
    <message>
        <source>Input Files</source>
        <translation>Fichiers d&apos;entrée</translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation>Fichiers à convertir</translation>
    </message>
    <message>
        <source>The input files of the next batch, converted from top to bottom</source>
        <translation>Les fichiers d&apos;entrée du prochain lot, convertis de haut en bas</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Ajouter des fichiers</translation>
    </message>
    <message>
        <source>Remove Selected</source>
        <translation>Retirer la sélection</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Tout retirer</translation>
    </message>
    <message>
        <source>Add files to the list (%1)</source>
        <translation>Ajouter des fichiers à la liste (%1)</translation>
    </message>
    <message>
        <source>Media Files (%1);;All Files (*.*)</source>
        <translation>Fichiers multimédias (%1);;Tous les fichiers (*.*)</translation>
    </message>
    <message>
        <source>Select Media Files</source>
        <translation>Sélectionner des fichiers multimédias</translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation>Ajouter un dossier…</translation>
    </message>
    <message>
        <source>Add the media files of a folder and of all folders inside it</source>
        <translation>Ajouter les fichiers multimédias d&apos;un dossier et de tous les dossiers qu&apos;il contient</translation>
    </message>
    <message>
        <source>Keep the folders&apos; layout</source>
        <translation>Conserver l&apos;arborescence</translation>
    </message>
    <message>
        <source>In the output directory, write the files added from a folder into a folder of that folder&apos;s name, with the folders inside it as they are. Files added on their own go straight into the output directory. Only with an output directory chosen.</source>
        <translation>Dans le dossier de sortie, écrire les fichiers ajoutés depuis un dossier dans un dossier du même nom, avec les dossiers qu&apos;il contient tels quels. Les fichiers ajoutés seuls vont directement dans le dossier de sortie. Seulement si un dossier de sortie est choisi.</translation>
    </message>
    <message>
        <source>Files added from a folder keep its folders inside the output directory</source>
        <translation>Les fichiers ajoutés depuis un dossier gardent ses dossiers dans le dossier de sortie</translation>
    </message>
    <message>
        <source>Select a Folder of Media Files</source>
        <translation>Sélectionner un dossier de fichiers multimédias</translation>
    </message>
</context>
<context>
    <name>FileProgress</name>
    <message>
        <source>%1 elapsed</source>
        <translation>Écoulé&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1% · %2 elapsed · estimating time left</source>
        <translation>%1&#xa0;% · écoulé&#xa0;: %2 · estimation du temps restant</translation>
    </message>
    <message>
        <source>%1% · %2 elapsed · almost done</source>
        <translation>%1&#xa0;% · écoulé&#xa0;: %2 · presque terminé</translation>
    </message>
    <message>
        <source>%1% · %2 elapsed · about %3 left</source>
        <translation>%1&#xa0;% · écoulé&#xa0;: %2 · reste environ %3</translation>
    </message>
    <message>
        <source>100% · done in %1</source>
        <translation>100&#xa0;% · terminé en %1</translation>
    </message>
    <message>
        <source>Stopped after %1</source>
        <translation>Interrompu après %1</translation>
    </message>
    <message>
        <source>Stopped at %1% after %2</source>
        <translation>Interrompu à %1&#xa0;% après %2</translation>
    </message>
</context>
<context>
    <name>OutputProblem</name>
    <message>
        <source>the name “%1” is kept by Windows for a device</source>
        <translation>le nom «&#xa0;%1&#xa0;» est réservé par Windows à un périphérique</translation>
    </message>
    <message>
        <source>the name “%1” ends with a dot or a space</source>
        <translation>le nom «&#xa0;%1&#xa0;» se termine par un point ou une espace</translation>
    </message>
    <message>
        <source>the name “%1” holds the character %2</source>
        <translation>le nom «&#xa0;%1&#xa0;» contient le caractère %2</translation>
    </message>
    <message>
        <source>the name “%1” holds a control character</source>
        <translation>le nom «&#xa0;%1&#xa0;» contient un caractère de contrôle</translation>
    </message>
    <message>
        <source>the name “%1” is too long for the output&apos;s file system</source>
        <translation>le nom «&#xa0;%1&#xa0;» est trop long pour le système de fichiers de sortie</translation>
    </message>
    <message>
        <source>the folder name “%1” is too long for the output&apos;s file system</source>
        <translation>le nom de dossier «&#xa0;%1&#xa0;» est trop long pour le système de fichiers de sortie</translation>
    </message>
    <message>
        <source>Skipped: %1</source>
        <translation>Ignoré&#xa0;: %1</translation>
    </message>
    <message>
        <source>its output would be written inside %1, among the files this batch converts</source>
        <translation>sa sortie serait écrite dans %1, parmi les fichiers que ce lot convertit</translation>
    </message>
    <message>
        <source>its output&apos;s path is too long for the output&apos;s file system</source>
        <translation>le chemin de sa sortie est trop long pour le système de fichiers de sortie</translation>
    </message>
    <message>
        <source>another file of this batch writes the same output (%1)</source>
        <translation>un autre fichier de ce lot écrit le même fichier de sortie (%1)</translation>
    </message>
    <message>
        <source>another file of this batch writes %1, which the output&apos;s file system takes for the same name (%2)</source>
        <translation>un autre fichier de ce lot écrit %1, que le système de fichiers de sortie prend pour le même nom (%2)</translation>
    </message>
</context>
<context>
    <name>PowerActions</name>
    <message>
        <source>The login manager cannot be reached.</source>
        <translation>Le gestionnaire de sessions est injoignable.</translation>
    </message>
    <message>
        <source>This system offers no way to do this.</source>
        <translation>Ce système ne permet pas de le faire.</translation>
    </message>
</context>
<context>
    <name>PowerPanel</name>
    <message>
        <source>Pause when the battery is low</source>
        <translation>Mettre en pause si la batterie est faible</translation>
    </message>
    <message>
        <source>While the computer runs on its battery, pause the batch once the battery is low, before the file being converted is lost, and go on by itself when the power is connected again. On at every start.</source>
        <translation>Quand l&apos;ordinateur fonctionne sur batterie, mettre le lot en pause dès que la batterie est faible, avant que le fichier en cours de conversion ne soit perdu, et reprendre tout seul quand l&apos;alimentation est rebranchée. Activé à chaque démarrage.</translation>
    </message>
    <message>
        <source>What Tarnwhistle does once the batch has ended by itself (not after &quot;Cancel&quot;), after a countdown that can be cancelled: for this run of Tarnwhistle only, never remembered. &quot;Suspend&quot; and &quot;Power off&quot; are offered where the system allows them without a password. Before &quot;Quit&quot; and &quot;Power off&quot; the batch&apos;s log is saved as a file in the output folder.</source>
        <translation>Ce que fait Tarnwhistle une fois le lot terminé de lui-même (pas après «&#xa0;Annuler&#xa0;»), après un compte à rebours que l&apos;on peut annuler&#xa0;: pour cette exécution de Tarnwhistle seulement, jamais mémorisé. «&#xa0;Mettre en veille&#xa0;» et «&#xa0;Éteindre&#xa0;» sont proposés là où le système les permet sans mot de passe. Avant «&#xa0;Quitter Tarnwhistle&#xa0;» et «&#xa0;Éteindre&#xa0;», le journal du lot est enregistré dans un fichier du dossier de sortie.</translation>
    </message>
    <message>
        <source>When do&amp;ne:</source>
        <translation>Une fois &amp;terminé&#xa0;:</translation>
    </message>
</context>
<context>
    <name>ProbeResult</name>
    <message>
        <source>video %1×%2 %3</source>
        <translation>vidéo %1×%2 %3</translation>
    </message>
    <message>
        <source>video %1</source>
        <translation>vidéo %1</translation>
    </message>
    <message>
        <source>audio %1</source>
        <translation>audio %1</translation>
    </message>
    <message>
        <source>audio %1 %2 kHz</source>
        <translation>audio %1 %2&#xa0;kHz</translation>
    </message>
    <message>
        <source>ffprobe stopped unexpectedly</source>
        <translation>ffprobe s&apos;est arrêté de façon inattendue</translation>
    </message>
    <message>
        <source>ffprobe ended with exit code %1</source>
        <translation>ffprobe s&apos;est terminé avec le code de sortie %1</translation>
    </message>
    <message>
        <source>no audio or video stream</source>
        <translation>aucun flux audio ou vidéo</translation>
    </message>
    <message>
        <source>not a media file: %1</source>
        <translation>pas un fichier multimédia&#xa0;: %1</translation>
    </message>
    <message>
        <source>ffprobe took too long</source>
        <translation>ffprobe a mis trop de temps</translation>
    </message>
    <message>
        <source>ffprobe not found</source>
        <translation>ffprobe introuvable</translation>
    </message>
</context>
<context>
    <name>ProgressPanel</name>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Batch progress</source>
        <translation>Progression du lot</translation>
    </message>
    <message>
        <source>How many files of the batch have been dealt with</source>
        <translation>Nombre de fichiers du lot déjà traités</translation>
    </message>
    <message>
        <source>About how long the whole batch still needs: each file weighed by its length (by its size until FFmpeg has read it), at the pace of the files converted so far. Paused time does not count.</source>
        <translation>Le temps qu&apos;il faut encore environ pour tout le lot&#xa0;: chaque fichier pondéré par sa durée (par sa taille tant que FFmpeg ne l&apos;a pas lu), au rythme des fichiers convertis jusqu&apos;ici. Le temps de pause ne compte pas.</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>What happened to each file of the batch</source>
        <translation>Ce qu&apos;il est advenu de chaque fichier du lot</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Ignoré</translation>
    </message>
    <message>
        <source>Progress of the current file</source>
        <translation>Progression du fichier en cours</translation>
    </message>
    <message>
        <source>How far the file being converted has got, how long it has taken so far and about how long it still needs: mostly at the pace of the last half minute, blended with the whole file&apos;s. A file runs as long as it needs; only an FFmpeg that has made no progress for an hour is stopped.</source>
        <translation>Où en est le fichier en cours de conversion, combien de temps il a pris jusqu&apos;ici et combien de temps il lui faut encore à peu près&#xa0;: surtout d&apos;après l&apos;allure de la dernière demi-minute, mêlée à celle du fichier entier. Un fichier prend le temps qu&apos;il lui faut&#xa0;; seul un FFmpeg qui n&apos;a pas avancé depuis une heure est arrêté.</translation>
    </message>
    <message>
        <source>Time left in the batch, shown while a batch runs</source>
        <translation>Temps restant du lot, affiché pendant qu’un lot s’exécute</translation>
    </message>
    <message>
        <source>Time of the current file, shown while a file converts</source>
        <translation>Temps du fichier en cours, affiché pendant la conversion d’un fichier</translation>
    </message>
</context>
<context>
    <name>QueueView</name>
    <message>
        <source>Show in Folder</source>
        <translation>Afficher dans le dossier</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
</context>
<context>
    <name>SettingsPanel</name>
    <message>
        <source>Output &amp;Format:</source>
        <translation>&amp;Format de sortie&#xa0;:</translation>
    </message>
    <message>
        <source>Audio Only (Extract/Convert)</source>
        <translation>Audio seul (extraire/convertir)</translation>
    </message>
    <message>
        <source>Audio Settings</source>
        <translation>Paramètres audio</translation>
    </message>
    <message>
        <source> kbps</source>
        <translation> kbit/s</translation>
    </message>
    <message>
        <source>Audio &amp;Codec:</source>
        <translation>&amp;Codec audio&#xa0;:</translation>
    </message>
    <message>
        <source>Bit &amp;Depth:</source>
        <translation>&amp;Profondeur de bits&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Sample Rate:</source>
        <translation>Fréq&amp;uence d&apos;échantillonnage&#xa0;:</translation>
    </message>
    <message>
        <source>Audio &amp;Bitrate:</source>
        <translation>&amp;Débit audio&#xa0;:</translation>
    </message>
    <message>
        <source>Video Settings</source>
        <translation>Paramètres vidéo</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>D&apos;origine</translation>
    </message>
    <message>
        <source>720p</source>
        <translation>720p</translation>
    </message>
    <message>
        <source>1080p</source>
        <translation>1080p</translation>
    </message>
    <message>
        <source>4K</source>
        <translation>4K</translation>
    </message>
    <message>
        <source>Set the width to %1 and the height to %2</source>
        <translation>Régler la largeur sur %1 et la hauteur sur %2</translation>
    </message>
    <message>
        <source>&amp;Video Codec:</source>
        <translation>Codec &amp;vidéo&#xa0;:</translation>
    </message>
    <message>
        <source>Video Bi&amp;trate:</source>
        <translation>Débit v&amp;idéo&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Largeur&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>&amp;Hauteur&#xa0;:</translation>
    </message>
    <message>
        <source>Frame &amp;Rate:</source>
        <translation>Fréquence d&apos;i&amp;mages&#xa0;:</translation>
    </message>
    <message>
        <source>Leave the video out and write the audio alone. MP3 output is always audio only. Switching this on or off puts the output format&apos;s default codecs back.</source>
        <translation>Laisser la vidéo de côté et n&apos;écrire que l&apos;audio. Une sortie MP3 est toujours en audio seul. Activer ou désactiver cette option rétablit les codecs par défaut du format de sortie.</translation>
    </message>
    <message>
        <source>Sample format of the uncompressed audio in WAV and AIFF output: 8-bit unsigned, 16-, 24- or 32-bit integer, or 32f (32-bit floating point). Other formats, FLAC included, ignore it.</source>
        <translation>Format d&apos;échantillon de l&apos;audio non compressé en sortie WAV et AIFF&#xa0;: 8 bits non signé, entier sur 16, 24 ou 32 bits, ou 32f (virgule flottante sur 32 bits). Les autres formats, FLAC compris, n&apos;en tiennent pas compte.</translation>
    </message>
    <message>
        <source>The video encoder. &quot;copy&quot; keeps the video stream exactly as it is, without re-encoding it (fast and lossless; the video bitrate is not used). A copy with a width, height or frame rate set is re-encoded with libx264 instead, because a copied stream cannot be resized or re-timed.</source>
        <translation>L&apos;encodeur vidéo. «&#xa0;copy&#xa0;» conserve le flux vidéo tel quel, sans le réencoder (rapide et sans perte&#xa0;; le débit vidéo n&apos;est pas utilisé). Une copie avec une largeur, une hauteur ou une fréquence d&apos;images définie est réencodée avec libx264, car un flux copié ne peut être ni redimensionné ni changé de fréquence d&apos;images.</translation>
    </message>
    <message>
        <source>&quot;Original&quot; keeps the source&apos;s size. Set both width and height to resize; one of them alone does not resize.</source>
        <translation>«&#xa0;D&apos;origine&#xa0;» conserve la taille de la source. Réglez la largeur et la hauteur pour redimensionner&#xa0;; l&apos;une des deux seule ne redimensionne pas.</translation>
    </message>
    <message>
        <source>&quot;Original&quot; keeps the source&apos;s frame rate.</source>
        <translation>«&#xa0;D&apos;origine&#xa0;» conserve la fréquence d&apos;images de la source.</translation>
    </message>
    <message>
        <source>Keep all tracks, subtitles and tags</source>
        <translation>Garder toutes les pistes, sous-titres et balises</translation>
    </message>
    <message>
        <source>Convert every video and audio track of each file, its subtitles, chapters, tags and cover, as far as the output format can hold them. What it cannot hold is said for each file in the log and in the file&apos;s tooltip.</source>
        <translation>Convertir chaque piste vidéo et audio de chaque fichier, avec ses sous-titres, chapitres, balises et sa pochette, dans la mesure où le format de sortie peut les contenir. Ce qu&apos;il ne peut pas contenir est indiqué pour chaque fichier dans le journal et dans son infobulle.</translation>
    </message>
    <message>
        <source>Not available: ffprobe, which comes with FFmpeg, was not found, and without it Tarnwhistle cannot tell which tracks a file holds.</source>
        <translation>Non disponible&#xa0;: ffprobe, fourni avec FFmpeg, est introuvable, et sans lui Tarnwhistle ne peut pas savoir quelles pistes contient un fichier.</translation>
    </message>
    <message>
        <source>Keep the originals&apos; dates</source>
        <translation>Garder les dates des originaux</translation>
    </message>
    <message>
        <source>Give each converted file the modification time of its original, so that a library sorted by date keeps its order.</source>
        <translation>Donner à chaque fichier converti la date de modification de son original, pour qu&apos;une bibliothèque triée par date garde son ordre.</translation>
    </message>
</context>
<context>
    <name>StreamPlan</name>
    <message>
        <source>1 video track</source>
        <translation>1 piste vidéo</translation>
    </message>
    <message>
        <source>%1 video tracks</source>
        <translation>%1 pistes vidéo</translation>
    </message>
    <message>
        <source>1 audio track</source>
        <translation>1 piste audio</translation>
    </message>
    <message>
        <source>%1 audio tracks</source>
        <translation>%1 pistes audio</translation>
    </message>
    <message>
        <source>1 subtitle</source>
        <translation>1 sous-titre</translation>
    </message>
    <message>
        <source>%1 subtitles</source>
        <translation>%1 sous-titres</translation>
    </message>
    <message>
        <source>1 image subtitle</source>
        <translation>1 sous-titre en images</translation>
    </message>
    <message>
        <source>%1 image subtitles</source>
        <translation>%1 sous-titres en images</translation>
    </message>
    <message>
        <source>1 attachment</source>
        <translation>1 pièce jointe</translation>
    </message>
    <message>
        <source>%1 attachments</source>
        <translation>%1 pièces jointes</translation>
    </message>
    <message>
        <source>1 data stream</source>
        <translation>1 flux de données</translation>
    </message>
    <message>
        <source>%1 data streams</source>
        <translation>%1 flux de données</translation>
    </message>
    <message>
        <source>1 chapter</source>
        <translation>1 chapitre</translation>
    </message>
    <message>
        <source>%1 chapters</source>
        <translation>%1 chapitres</translation>
    </message>
    <message>
        <source>%1 (%2 holds one)</source>
        <translation>%1 (%2 n&apos;en contient qu&apos;une)</translation>
    </message>
    <message>
        <source>%1 (%2 holds none)</source>
        <translation>%1 (%2 n&apos;en contient pas)</translation>
    </message>
    <message>
        <source>%1 (%2 holds text subtitles only)</source>
        <translation>%1 (%2 ne contient que des sous-titres texte)</translation>
    </message>
    <message>
        <source>the cover (%1 takes none as FFmpeg writes it)</source>
        <translation>la pochette (%1 n&apos;en prend pas telle que FFmpeg l&apos;écrit)</translation>
    </message>
    <message>
        <source>%1 (only mkv holds them)</source>
        <translation>%1 (seul mkv les contient)</translation>
    </message>
    <message>
        <source>%1 (never converted)</source>
        <translation>%1 (jamais convertis)</translation>
    </message>
    <message>
        <source>tags (%1 holds none)</source>
        <translation>balises (%1 n&apos;en contient pas)</translation>
    </message>
    <message>
        <source>track titles (%1 keeps none)</source>
        <translation>titres des pistes (%1 n&apos;en garde aucun)</translation>
    </message>
    <message>
        <source>%1 (FFmpeg refused it: %2)</source>
        <translation>%1 (refusé par FFmpeg&#xa0;: %2)</translation>
    </message>
    <message>
        <source>video %1</source>
        <translation>vidéo %1</translation>
    </message>
    <message>
        <source>%1 as %2</source>
        <translation>%1 en %2</translation>
    </message>
    <message>
        <source>the cover</source>
        <translation>la pochette</translation>
    </message>
    <message>
        <source>tags</source>
        <translation>balises</translation>
    </message>
    <message>
        <source>FFmpeg refused to keep %1 (%2): converting again without it.</source>
        <translation>FFmpeg a refusé de garder %1 (%2)&#xa0;: nouvelle conversion sans.</translation>
    </message>
    <message>
        <source>FFmpeg refused to keep all the file holds (%1): converting again with the streams FFmpeg chooses.</source>
        <translation>FFmpeg a refusé de garder tout ce que contient le fichier (%1)&#xa0;: nouvelle conversion avec les flux que choisit FFmpeg.</translation>
    </message>
    <message>
        <source>Kept: the streams FFmpeg chose by itself, one of each kind.</source>
        <translation>Gardé&#xa0;: les flux que FFmpeg a choisis lui-même, un de chaque sorte.</translation>
    </message>
    <message>
        <source>a video track</source>
        <translation>une piste vidéo</translation>
    </message>
    <message>
        <source>an audio track</source>
        <translation>une piste audio</translation>
    </message>
    <message>
        <source>a subtitle</source>
        <translation>un sous-titre</translation>
    </message>
    <message>
        <source>an attachment</source>
        <translation>une pièce jointe</translation>
    </message>
    <message>
        <source>Not known what the file holds, so FFmpeg chose its streams.</source>
        <translation>On ne sait pas ce que contient le fichier, FFmpeg a donc choisi ses flux.</translation>
    </message>
    <message>
        <source>Not known what the file holds (%1), so FFmpeg chose its streams.</source>
        <translation>On ne sait pas ce que contient le fichier (%1), FFmpeg a donc choisi ses flux.</translation>
    </message>
    <message>
        <source>Kept: nothing.</source>
        <translation>Gardé&#xa0;: rien.</translation>
    </message>
    <message>
        <source>Kept: %1.</source>
        <translation>Gardé&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Left out: %1.</source>
        <translation>Laissé de côté&#xa0;: %1.</translation>
    </message>
</context>
<context>
    <name>WhenDone</name>
    <message>
        <source>Do nothing</source>
        <translation>Ne rien faire</translation>
    </message>
    <message>
        <source>Quit Tarnwhistle</source>
        <translation>Quitter Tarnwhistle</translation>
    </message>
    <message>
        <source>Suspend</source>
        <translation>Mettre en veille</translation>
    </message>
    <message>
        <source>Power off</source>
        <translation>Éteindre</translation>
    </message>
    <message>
        <source>Tarnwhistle will power off the computer in 1 second.</source>
        <translation>Tarnwhistle éteindra l&apos;ordinateur dans 1 seconde.</translation>
    </message>
    <message numerus="yes">
        <source>Tarnwhistle will power off the computer in %n seconds.</source>
        <translation>
            <numerusform>Tarnwhistle éteindra l&apos;ordinateur dans %n seconde.</numerusform>
            <numerusform>Tarnwhistle éteindra l&apos;ordinateur dans %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>Tarnwhistle will suspend the computer in 1 second.</source>
        <translation>Tarnwhistle mettra l&apos;ordinateur en veille dans 1 seconde.</translation>
    </message>
    <message numerus="yes">
        <source>Tarnwhistle will suspend the computer in %n seconds.</source>
        <translation>
            <numerusform>Tarnwhistle mettra l&apos;ordinateur en veille dans %n seconde.</numerusform>
            <numerusform>Tarnwhistle mettra l&apos;ordinateur en veille dans %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>Tarnwhistle will quit in 1 second.</source>
        <translation>Tarnwhistle se fermera dans 1 seconde.</translation>
    </message>
    <message numerus="yes">
        <source>Tarnwhistle will quit in %n seconds.</source>
        <translation>
            <numerusform>Tarnwhistle se fermera dans %n seconde.</numerusform>
            <numerusform>Tarnwhistle se fermera dans %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>Power Off Now</source>
        <translation>Éteindre maintenant</translation>
    </message>
    <message>
        <source>Suspend Now</source>
        <translation>Mettre en veille maintenant</translation>
    </message>
    <message>
        <source>Quit Now</source>
        <translation>Quitter maintenant</translation>
    </message>
    <message>
        <source>The batch&apos;s log has been saved as %1.</source>
        <translation>Le journal du lot a été enregistré sous %1.</translation>
    </message>
    <message>
        <source>The batch&apos;s log could not be saved as %1: %2</source>
        <translation>Le journal du lot n&apos;a pas pu être enregistré sous %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Paused: the battery is low. Connect the power to go on.</source>
        <translation>En pause&#xa0;: la batterie est faible. Branchez l&apos;alimentation pour continuer.</translation>
    </message>
    <message>
        <source>Paused: the battery is low (%1 %). Connect the power to go on.</source>
        <translation>En pause&#xa0;: la batterie est faible (%1&#xa0;%). Branchez l&apos;alimentation pour continuer.</translation>
    </message>
</context>
</TS>
